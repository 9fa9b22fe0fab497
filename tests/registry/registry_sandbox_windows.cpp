#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "registry/windows/windows_registry_backend.h"
#include "tests/registry/registry_sandbox.h"

namespace tonvale::registry {
namespace {

struct Root {
  HKEY handle;
  const wchar_t* name;
};

// The roots a test writes to. Each is turned to a key of the sandbox's own
// for this process (RegOverridePredefKey), so that tests running side by
// side in one Wine prefix never see each other's keys.
const std::array<Root, 5> sandboxedRoots{{
    {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, L"HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG"},
}};

[[noreturn]] void fail(const char* what, LSTATUS status) {
  std::fprintf(stderr, "registry sandbox: %s failed with %ld\n", what, status);
  std::abort();
}

bool active = false;

// Signalled by the registry itself on any change below the sandbox's keys;
// the change is reported before the writing call returns.
class NotifyWatch final : public RegistrySandbox::WriteWatch {
 public:
  explicit NotifyWatch(const std::array<HKEY, sandboxedRoots.size()>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      events_[i] = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
      if (events_[i] == nullptr) fail("making an event", static_cast<LSTATUS>(::GetLastError()));
      if (const LSTATUS s = ::RegNotifyChangeKeyValue(
              keys[i], TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, events_[i], TRUE);
          s != ERROR_SUCCESS)
        fail("watching the sandbox", s);
    }
  }
  ~NotifyWatch() override {
    for (HANDLE event : events_) ::CloseHandle(event);
  }
  NotifyWatch(const NotifyWatch&) = delete;
  NotifyWatch& operator=(const NotifyWatch&) = delete;

  [[nodiscard]] bool sawWrites() const override {
    for (HANDLE event : events_) {
      if (::WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return true;
    }
    return false;
  }

 private:
  std::array<HANDLE, sandboxedRoots.size()> events_{};
};

class WindowsSandbox final : public RegistrySandbox {
 public:
  explicit WindowsSandbox(bool writable) {
    if (active) fail("a second sandbox in one process", ERROR_BUSY);
    static unsigned serial = 0;
    // A key of its own right below Software, which stays: a parent shared
    // with the sandboxes of tests running at the same time could be deleted
    // by one of them while another creates its keys below it.
    base_ = L"Software\\TonvaleTest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++serial);
    // A key of that name can only be left by a process that died with the
    // same number; it goes first.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
    // All keys first, under the real HKEY_CURRENT_USER, which is itself
    // turned aside below.
    for (std::size_t i = 0; i < sandboxedRoots.size(); ++i) {
      const std::wstring path = base_ + L"\\" + sandboxedRoots[i].name;
      // The registry refuses to keep a key below a volatile one, so every
      // key the programs create (and every value below a root) is refused
      // in an unwritable sandbox.
      if (const LSTATUS s =
              ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                writable ? REG_OPTION_NON_VOLATILE : REG_OPTION_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &keys_[i], nullptr);
          s != ERROR_SUCCESS)
        fail("creating the sandbox", s);
    }
    for (std::size_t i = 0; i < sandboxedRoots.size(); ++i) {
      if (const LSTATUS s = ::RegOverridePredefKey(sandboxedRoots[i].handle, keys_[i]);
          s != ERROR_SUCCESS)
        fail("turning a root to the sandbox", s);
    }
    active = true;
    backend_ = openWindowsRegistry();
  }

  ~WindowsSandbox() override {
    backend_.reset();
    for (std::size_t i = 0; i < sandboxedRoots.size(); ++i) {
      ::RegOverridePredefKey(sandboxedRoots[i].handle, nullptr);
      ::RegCloseKey(keys_[i]);
    }
    active = false;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  }

  WindowsSandbox(const WindowsSandbox&) = delete;
  WindowsSandbox& operator=(const WindowsSandbox&) = delete;

  [[nodiscard]] RegistryBackend& backend() override { return *backend_; }
  [[nodiscard]] std::unique_ptr<RegistryBackend> openAnother() const override {
    return openWindowsRegistry();
  }

  [[nodiscard]] bool untouched() const override {
    for (HKEY key : keys_) {
      DWORD subKeys = 0;
      DWORD values = 0;
      if (const LSTATUS s =
              ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                 &values, nullptr, nullptr, nullptr, nullptr);
          s != ERROR_SUCCESS)
        fail("looking into the sandbox", s);
      if (subKeys != 0 || values != 0) return false;
    }
    return true;
  }

  [[nodiscard]] std::unique_ptr<WriteWatch> watchWrites() const override {
    return std::make_unique<NotifyWatch>(keys_);
  }

 private:
  std::wstring base_;
  std::array<HKEY, sandboxedRoots.size()> keys_{};
  std::unique_ptr<RegistryBackend> backend_;
};

}  // namespace

std::unique_ptr<RegistrySandbox> makeRegistrySandbox() {
  return std::make_unique<WindowsSandbox>(true);
}

std::unique_ptr<RegistrySandbox> makeUnwritableRegistrySandbox() {
  return std::make_unique<WindowsSandbox>(false);
}

}  // namespace tonvale::registry
