#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "registry/custom_registry.h"
#include "tests/registry/registry_sandbox.h"

namespace tonvale::registry {

struct Notice {
  std::string text;
  std::string caption;
  bool operator==(const Notice&) const = default;
};

// Both variants of the module over a registry sandbox, with the format
// messages they show recorded.
class SandboxFixture {
 public:
  explicit SandboxFixture(std::unique_ptr<RegistrySandbox> sandbox = makeRegistrySandbox())
      : sandbox_(std::move(sandbox)),
        install_(sandbox_->backend(), recorder()),
        kestra_(sandbox_->backend(), recorder()) {}

  [[nodiscard]] RegistryBackend& backend() { return sandbox_->backend(); }
  [[nodiscard]] std::unique_ptr<RegistryBackend> openAnother() const {
    return sandbox_->openAnother();
  }
  [[nodiscard]] bool untouched() const { return sandbox_->untouched(); }
  [[nodiscard]] const InstallRegistry& install() const { return install_; }
  [[nodiscard]] const KestraRegistry& kestra() const { return kestra_; }
  [[nodiscard]] const std::vector<Notice>& notices() const { return *notices_; }

 protected:
  [[nodiscard]] RegistrySandbox& sandbox() const { return *sandbox_; }

 private:
  FormatNotice recorder() {
    return [notices = notices_](const std::string& text, const std::string& caption) {
      notices->push_back({text, caption});
    };
  }

  std::shared_ptr<std::vector<Notice>> notices_ = std::make_shared<std::vector<Notice>>();
  std::unique_ptr<RegistrySandbox> sandbox_;
  InstallRegistry install_;
  KestraRegistry kestra_;
};

}  // namespace tonvale::registry
