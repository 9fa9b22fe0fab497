#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "registry/registry_backend.h"

namespace tonvale::registry {

// The two programs that contain the module; they differ only in the points
// the requires-clauses below and the caption of the format message show.
enum class Program { kestra, install };

struct ParsedKeyPath {
  KeyHandle root = noRoot;
  std::string subKeyPath;
};

// Shows the "Incorrect Format:" message: text and caption, OK button only,
// no icon. The program wires it to its desktop's message box.
using FormatNotice = std::function<void(const std::string& text, const std::string& caption)>;

// The handle of a predefined root key by its full, case-sensitive name; 0 for
// any other name.
[[nodiscard]] KeyHandle getRootKey(std::string_view rootName);

// Registry access by key path: "HKEY_LOCAL_MACHINE\Software\...". All values
// are strings. No operation reports the backend's error codes; see each one
// for its sign of failure.
template <Program P>
class CustomRegistry {
 public:
  CustomRegistry(RegistryBackend& backend, FormatNotice notice);

  // Splits a key path into its root and sub-key path. A malformed path shows
  // the format message and gives no root with the path unchanged.
  [[nodiscard]] ParsedKeyPath parseKeyPath(const std::string& keyPath) const;

  // install: "Error" when the key cannot be opened or the value not queried.
  [[nodiscard]] std::string readValue(const std::string& keyPath,
                                      const std::string& valueName) const
      requires(P == Program::install);

  // kestra: the default when the key cannot be opened or the value not
  // queried.
  [[nodiscard]] std::string readValue(const std::string& keyPath, const std::string& valueName,
                                      const std::string& defaultText) const
      requires(P == Program::kestra);

  void createKey(const std::string& keyPath) const;
  void setValue(const std::string& keyPath, const std::string& valueName,
                const std::string& data) const;

  void deleteKey(const std::string& keyPath) const requires(P == Program::install);

  // An empty text when the key could be opened, "Error" when not.
  std::string deleteValue(const std::string& keyPath, const std::string& valueName) const
      requires(P == Program::install);

 private:
  RegistryBackend& backend_;
  FormatNotice notice_;
};

using KestraRegistry = CustomRegistry<Program::kestra>;
using InstallRegistry = CustomRegistry<Program::install>;

extern template class CustomRegistry<Program::kestra>;
extern template class CustomRegistry<Program::install>;

}  // namespace tonvale::registry
