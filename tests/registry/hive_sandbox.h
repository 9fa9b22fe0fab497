#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "registry/hive_file_backend.h"
#include "tests/registry/registry_sandbox.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::registry {

// A hive file in a fresh folder; it exists only once something was written.
// A blocked one lies below a file where its folder should be, so that no
// write can reach it.
class HiveSandbox final : public RegistrySandbox {
 public:
  enum class Storage { writable, blocked };

  explicit HiveSandbox(Storage storage = Storage::writable)
      : hivePath_(storage == Storage::writable ? folder_.file("registry.reg") : blockedPath()),
        backend_(openHiveFile(hivePath_)) {}

  [[nodiscard]] RegistryBackend& backend() override { return *backend_; }
  [[nodiscard]] std::unique_ptr<RegistryBackend> openAnother() const override {
    return openHiveFile(hivePath_);
  }
  [[nodiscard]] bool untouched() const override { return !std::filesystem::exists(hivePath_); }

  // Every write replaces the file, so its bytes or its time change.
  [[nodiscard]] std::unique_ptr<WriteWatch> watchWrites() const override {
    return std::make_unique<FileWatch>(hivePath_);
  }

  [[nodiscard]] const std::string& hivePath() const { return hivePath_; }
  [[nodiscard]] const testing::TemporaryFolder& folder() const { return folder_; }

 private:
  struct FileState {
    bool exists = false;
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const FileState&) const = default;

    static FileState of(const std::string& path) {
      std::error_code error;
      if (!std::filesystem::exists(path, error)) return {};
      std::ifstream in(path, std::ios::binary);
      return {true, std::string(std::istreambuf_iterator<char>(in), {}),
              std::filesystem::last_write_time(path)};
    }
  };

  class FileWatch final : public WriteWatch {
   public:
    explicit FileWatch(std::string path) : path_(std::move(path)), before_(FileState::of(path_)) {}
    [[nodiscard]] bool sawWrites() const override { return !(FileState::of(path_) == before_); }

   private:
    std::string path_;
    FileState before_;
  };

  std::string blockedPath() const {
    const std::string blocker = folder_.file("not-a-folder");
    std::ofstream(blocker) << "a file where the hive's folder should be";
    return blocker + "/registry.reg";
  }

  testing::TemporaryFolder folder_;
  std::string hivePath_;
  std::unique_ptr<RegistryBackend> backend_;
};

}  // namespace tonvale::registry
