#include "registry/custom_registry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "registry/open_key.h"

namespace tonvale::registry {
namespace {

// The platform call is handed a buffer of this size; larger values cannot be
// read through the module.
constexpr std::uint32_t readBufferSize = 514;

template <Program P>
constexpr const char* programTitle() {
  return P == Program::install ? "installProject" : "Tonvale Converter";
}

bool isWellFormed(const std::string& keyPath) {
  return keyPath.starts_with("HKEY_") && !keyPath.ends_with('\\');
}

}  // namespace

template <Program P>
CustomRegistry<P>::CustomRegistry(RegistryBackend& backend, FormatNotice notice)
    : backend_(backend), notice_(std::move(notice)) {}

template <Program P>
ParsedKeyPath CustomRegistry<P>::parseKeyPath(const std::string& keyPath) const {
  if (!isWellFormed(keyPath)) {
    if (notice_) notice_("Incorrect Format:\n\n" + keyPath, programTitle<P>());
    return {noRoot, keyPath};
  }
  const std::size_t separator = keyPath.find('\\');
  if (separator == std::string::npos) return {getRootKey(keyPath), ""};
  return {getRootKey(std::string_view(keyPath).substr(0, separator)),
          keyPath.substr(separator + 1)};
}

namespace {

// Reads one value as text. Nothing when the key or value cannot be read; the
// variants decide what stands in for that.
std::optional<std::string> queryText(RegistryBackend& backend, const ParsedKeyPath& path,
                                     const std::string& valueName, bool wholeBufferWithoutNul) {
  std::array<char, readBufferSize> buffer;
  std::uint32_t size = readBufferSize;
  std::uint32_t type = 0;
  {
    const OpenKey key(backend, path.root, path.subKeyPath, keyRead);
    if (!key.opened()) return std::nullopt;
    buffer.fill(' ');
    if (backend.queryValue(key.handle(), valueName, type, buffer.data(), size) != success)
      return std::nullopt;
  }
  const auto nul = std::find(buffer.begin(), buffer.end(), '\0');
  if (nul != buffer.end()) return std::string(buffer.begin(), nul);
  // Data that fills the buffer exactly carries no terminator. The converter
  // takes the buffer whole; the installer takes the bytes the query returned,
  // so that a short unterminated value does not gain the filler blanks.
  if (wholeBufferWithoutNul) return std::string(buffer.begin(), buffer.end());
  return std::string(buffer.data(), std::min(size, readBufferSize));
}

}  // namespace

template <Program P>
std::string CustomRegistry<P>::readValue(const std::string& keyPath,
                                         const std::string& valueName) const
    requires(P == Program::install) {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return {};
  return queryText(backend_, path, valueName, false).value_or("Error");
}

template <Program P>
std::string CustomRegistry<P>::readValue(const std::string& keyPath, const std::string& valueName,
                                         const std::string& defaultText) const
    requires(P == Program::kestra) {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return {};
  return queryText(backend_, path, valueName, true).value_or(defaultText);
}

template <Program P>
void CustomRegistry<P>::createKey(const std::string& keyPath) const {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return;
  KeyHandle key = noRoot;
  if (backend_.createKey(path.root, path.subKeyPath, key) == success)
    static_cast<void>(backend_.closeKey(key));
}

template <Program P>
void CustomRegistry<P>::setValue(const std::string& keyPath, const std::string& valueName,
                                 const std::string& data) const {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return;
  const OpenKey key(backend_, path.root, path.subKeyPath, keyWrite);
  if (!key.opened()) return;
  static_cast<void>(backend_.setValue(key.handle(), valueName, typeString, data.data(),
                                      static_cast<std::uint32_t>(data.size())));
}

template <Program P>
void CustomRegistry<P>::deleteKey(const std::string& keyPath) const
    requires(P == Program::install) {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return;
  const OpenKey root(backend_, path.root, "", keyWrite);
  if (!root.opened()) return;
  static_cast<void>(backend_.deleteKey(root.handle(), path.subKeyPath));
}

template <Program P>
std::string CustomRegistry<P>::deleteValue(const std::string& keyPath,
                                           const std::string& valueName) const
    requires(P == Program::install) {
  // No root test here: with no root the open fails and gives "Error".
  const ParsedKeyPath path = parseKeyPath(keyPath);
  const OpenKey key(backend_, path.root, path.subKeyPath, keyAllValueAccess);
  if (!key.opened()) return "Error";
  static_cast<void>(backend_.deleteValue(key.handle(), valueName));
  return {};
}

template class CustomRegistry<Program::kestra>;
template class CustomRegistry<Program::install>;

}  // namespace tonvale::registry
