#include "registry/windows/windows_registry_backend.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/windows/wide_text.h"
#include "registry/root_names.h"
#include "registry/value_copy.h"

namespace tonvale::registry {
namespace {

// The predefined roots are 32-bit numbers that Windows sign-extends into a
// 64-bit HKEY (0x80000002 is 0xFFFFFFFF80000002); every other handle is the
// HKEY the system issued, kept as its number.
HKEY toHkey(KeyHandle handle) {
  if (isRootHandle(handle))
    return reinterpret_cast<HKEY>(
        static_cast<ULONG_PTR>(static_cast<LONG>(static_cast<std::uint32_t>(handle))));
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(handle));
}

// Opening a root with an empty sub-key path may give the predefined handle
// back; it is then the root, as callers compare it.
KeyHandle fromHkey(HKEY key) {
  for (const RootName& root : rootNames) {
    if (key == toHkey(root.handle)) return root.handle;
  }
  return static_cast<KeyHandle>(reinterpret_cast<ULONG_PTR>(key));
}

// A key or value name for the wide-character calls. A NUL inside would end
// the name early and address another key or value, so it is refused like
// text that is not UTF-8.
std::optional<std::wstring> wideName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  return windows::toWide(name);
}

constexpr Status refusedName(std::string_view name) {
  return name.find('\0') != std::string_view::npos ? ERROR_INVALID_PARAMETER
                                                   : ERROR_NO_UNICODE_TRANSLATION;
}

class WindowsRegistryBackend final : public RegistryBackend {
 public:
  Status openKey(KeyHandle parent, const std::string& subKey, std::uint32_t access,
                 KeyHandle& key) override {
    const std::optional<std::wstring> name = wideName(subKey);
    if (!name) return refusedName(subKey);
    HKEY opened = nullptr;
    const LSTATUS result = ::RegOpenKeyExW(toHkey(parent), name->c_str(), 0, access, &opened);
    if (result == ERROR_SUCCESS) key = fromHkey(opened);
    return result;
  }

  Status queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type, char* data,
                    std::uint32_t& size) override {
    const std::optional<std::wstring> name = wideName(valueName);
    if (!name) return refusedName(valueName);
    DWORD storedType = REG_NONE;
    std::vector<BYTE> stored;
    // The first call asks for the size; the value may grow before the next,
    // which then reports the new size.
    for (bool sized = false;;) {
      DWORD bytes = static_cast<DWORD>(stored.size());
      const LSTATUS result = ::RegQueryValueExW(toHkey(key), name->c_str(), nullptr, &storedType,
                                                sized ? stored.data() : nullptr, &bytes);
      if (result == ERROR_SUCCESS && (sized || bytes == 0)) {
        stored.resize(bytes);
        break;
      }
      if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return result;
      stored.resize(bytes);
      sized = true;
    }
    type = storedType;
    if (!isStringType(storedType))
      return copyValueOut(type, {reinterpret_cast<const char*>(stored.data()), stored.size()}, data,
                          size);
    const std::wstring_view text(reinterpret_cast<const wchar_t*>(stored.data()),
                                 stored.size() / sizeof(wchar_t));
    return copyValueOut(type, windows::toUtf8(text), data, size);
  }

  // With the rights the system grants, as RegCreateKey does.
  Status createKey(KeyHandle parent, const std::string& subKey, KeyHandle& key) override {
    const std::optional<std::wstring> name = wideName(subKey);
    if (!name) return refusedName(subKey);
    HKEY created = nullptr;
    const LSTATUS result =
        ::RegCreateKeyExW(toHkey(parent), name->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          MAXIMUM_ALLOWED, nullptr, &created, nullptr);
    if (result == ERROR_SUCCESS) key = fromHkey(created);
    return result;
  }

  // Strings are stored in UTF-16 with exactly the characters given; a
  // terminator is stored only when the data holds one.
  Status setValue(KeyHandle key, const std::string& valueName, std::uint32_t type, const char* data,
                  std::uint32_t size) override {
    const std::optional<std::wstring> name = wideName(valueName);
    if (!name) return refusedName(valueName);
    if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
    const std::string_view bytes(data == nullptr ? "" : data, size);
    if (!isStringType(type))
      return ::RegSetValueExW(toHkey(key), name->c_str(), 0, type,
                              reinterpret_cast<const BYTE*>(bytes.data()), size);
    const std::optional<std::wstring> text = windows::toWide(bytes);
    if (!text) return ERROR_NO_UNICODE_TRANSLATION;
    return ::RegSetValueExW(toHkey(key), name->c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(text->data()),
                            static_cast<DWORD>(text->size() * sizeof(wchar_t)));
  }

  // An empty sub-key path would name the open key itself, a root for the
  // module's calls: like the hive, the backend never deletes that.
  Status deleteKey(KeyHandle parent, const std::string& subKey) override {
    if (subKey.empty()) return ERROR_ACCESS_DENIED;
    const std::optional<std::wstring> name = wideName(subKey);
    if (!name) return refusedName(subKey);
    return ::RegDeleteKeyW(toHkey(parent), name->c_str());
  }

  Status deleteValue(KeyHandle key, const std::string& valueName) override {
    const std::optional<std::wstring> name = wideName(valueName);
    if (!name) return refusedName(valueName);
    return ::RegDeleteValueW(toHkey(key), name->c_str());
  }

  // The predefined roots stay open for the whole process.
  Status closeKey(KeyHandle key) override {
    if (isRootHandle(key)) return ERROR_SUCCESS;
    return ::RegCloseKey(toHkey(key));
  }
};

}  // namespace

std::unique_ptr<RegistryBackend> openWindowsRegistry() {
  return std::make_unique<WindowsRegistryBackend>();
}

}  // namespace tonvale::registry
