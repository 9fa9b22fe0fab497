#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tonvale::testing {

// A fresh folder under the user's temporary folder, removed with its
// contents when the object goes; `name` is part of its name, so that a test
// can put letters and signs into the path it works in.
class WindowsTemporaryFolder {
 public:
  explicit WindowsTemporaryFolder(const std::wstring& name) {
    namespace fs = std::filesystem;
    for (unsigned serial = 0;; ++serial) {
      path_ =
          fs::temp_directory_path() / (L"tonvale-test-" + std::to_wstring(::GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(serial) + L" " + name);
      if (::CreateDirectoryW(path_.c_str(), nullptr)) return;
      if (::GetLastError() != ERROR_ALREADY_EXISTS) std::abort();
    }
  }
  ~WindowsTemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WindowsTemporaryFolder(const WindowsTemporaryFolder&) = delete;
  WindowsTemporaryFolder& operator=(const WindowsTemporaryFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tonvale::testing
