// windows.h first: the shell's headers build on its types.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "common/user_folders.h"
#include "common/windows/wide_text.h"

namespace tonvale::user_folders {
namespace {

// The shell's known folder for this user, empty when it has none.
std::string knownFolder(REFKNOWNFOLDERID which) {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &path)) &&
      path != nullptr) {
    folder = windows::toUtf8(path);
  }
  ::CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::string home() {
  return knownFolder(FOLDERID_Profile);
}

std::string configuration() {
  return knownFolder(FOLDERID_RoamingAppData);
}

std::string cache() {
  return knownFolder(FOLDERID_LocalAppData);
}

std::string music() {
  const std::string folder = knownFolder(FOLDERID_Music);
  return folder.empty() ? home() : folder;
}

// Windows has no per-session folder of this kind; the programs that need
// one keep their locks elsewhere there.
std::string runtime() {
  return {};
}

}  // namespace tonvale::user_folders
