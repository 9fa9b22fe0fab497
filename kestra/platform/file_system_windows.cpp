#include <windows.h>

#include <cctype>

#include "common/windows/wide_text.h"
#include "kestra/platform/file_system.h"

namespace tonvale::file_system {
namespace {

// The file's handle for a look at it, opened with every sharing so that it
// disturbs no one; FILE_FLAG_BACKUP_SEMANTICS lets it open a folder too.
HANDLE openToLookAt(const std::string& path) {
  const auto wide = windows::toWide(path);
  if (!wide) return INVALID_HANDLE_VALUE;
  return ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

const char separator = '\\';

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

std::size_t rootLength(std::string_view path) {
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      isSeparator(path[2]))
    return 3;
  return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

bool fileExists(const std::string& path) {
  const auto wide = windows::toWide(path);
  if (!wide) return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
}

// The volume's serial number and the file's index on it: the same for every
// name of one file (another letter case, a short 8.3 name, a hard link).
std::optional<FileIdentity> fileIdentity(const std::string& path) {
  const HANDLE handle = openToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{
      static_cast<std::uintmax_t>(information.dwVolumeSerialNumber),
      (static_cast<std::uintmax_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace tonvale::file_system
