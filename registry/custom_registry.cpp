#include "registry/custom_registry.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "registry/open_key.h"
#include "registry/platform_status.h"

namespace tonvale::registry {
namespace {

// The platform call is handed a buffer of this size first.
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

// How the two programs read a value larger than the 514-byte buffer: the
// installer counts it as a failed query; the converter asks again with a
// buffer of the size the query reported, so that a folder path of any length
// Linux allows reads back as it was stored.
enum class LargeValues { fail, readWhole };

// Reads one value as text. Nothing when the key or value cannot be read; the
// variants decide what stands in for that.
std::optional<std::string> queryText(RegistryBackend& backend, const ParsedKeyPath& path,
                                     const std::string& valueName, bool wholeBufferWithoutNul,
                                     LargeValues largeValues) {
  std::vector<char> buffer(readBufferSize);
  std::uint32_t size = readBufferSize;
  std::uint32_t type = 0;
  {
    const OpenKey key(backend, path.root, path.subKeyPath, keyRead);
    if (!key.opened()) return std::nullopt;
    for (;;) {
      std::fill(buffer.begin(), buffer.end(), ' ');
      size = static_cast<std::uint32_t>(buffer.size());
      const Status result = backend.queryValue(key.handle(), valueName, type, buffer.data(), size);
      if (result == success) break;
      // The value may grow again between two queries; the next one sees that.
      if (result != status::moreData || largeValues == LargeValues::fail || size <= buffer.size())
        return std::nullopt;
      buffer.resize(size);
    }
  }
  const auto nul = std::find(buffer.begin(), buffer.end(), '\0');
  if (nul != buffer.end()) return std::string(buffer.begin(), nul);
  // Data that fills the buffer exactly carries no terminator. The converter
  // takes the buffer whole; the installer takes the bytes the query returned,
  // so that a short unterminated value does not gain the filler blanks.
  if (wholeBufferWithoutNul) return std::string(buffer.begin(), buffer.end());
  return std::string(buffer.data(), std::min<std::size_t>(size, buffer.size()));
}

}  // namespace

template <Program P>
std::string CustomRegistry<P>::readValue(const std::string& keyPath,
                                         const std::string& valueName) const
    requires(P == Program::install) {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return {};
  return queryText(backend_, path, valueName, false, LargeValues::fail).value_or("Error");
}

template <Program P>
std::string CustomRegistry<P>::readValue(const std::string& keyPath, const std::string& valueName,
                                         const std::string& defaultText) const
    requires(P == Program::kestra) {
  const ParsedKeyPath path = parseKeyPath(keyPath);
  if (path.root == noRoot) return {};
  return queryText(backend_, path, valueName, true, LargeValues::readWhole).value_or(defaultText);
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
