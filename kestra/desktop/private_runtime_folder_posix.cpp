#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/user_folders.h"
#include "kestra/desktop/private_runtime_folder.h"

namespace tonvale::desktop {
namespace {

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why `folder` is no private folder of this user; nothing when it is one.
// `followLink`: whether a link there counts as the folder it names (the
// session's folder, which the user's own environment names) or is refused
// (a name in a folder anyone may write into).
std::optional<std::string> whyNotPrivate(const std::string& folder, bool followLink) {
  struct stat status {};
  const int result =
      followLink ? ::stat(folder.c_str(), &status) : ::lstat(folder.c_str(), &status);
  if (result != 0) return folder + " cannot be used: " + std::strerror(errno);
  if (S_ISLNK(status.st_mode)) return folder + " is a link, not a folder";
  if (!S_ISDIR(status.st_mode)) return folder + " is not a folder";
  if (status.st_uid != ::geteuid())
    return folder + " belongs to another user (user id " + std::to_string(status.st_uid) + ")";
  if ((status.st_mode & 077) != 0)
    return folder + " is open to other users (mode " + octal(status.st_mode) + ")";
  return std::nullopt;
}

// Makes `folder` for this user alone, unless it exists already; its parents
// with the usual permissions.
void makePrivateFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
  ::mkdir(folder.c_str(), 0700);
}

std::string temporaryFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir == '/' ? std::string(tmpdir) : std::string("/tmp");
}

}  // namespace

PrivateRuntimeFolder privateRuntimeFolder() {
  PrivateRuntimeFolder result;
  const auto take = [&result](const std::string& folder, bool followLink) {
    if (const auto why = whyNotPrivate(folder, followLink)) {
      result.refused.push_back(*why);
      return false;
    }
    result.path = folder;
    return true;
  };

  if (const std::string session = user_folders::runtime(); !session.empty()) {
    if (take(session, true)) return result;
  }
  const std::string temporary = temporaryFolder() + "/tonvale-" + std::to_string(::geteuid());
  makePrivateFolder(temporary);
  if (take(temporary, false)) return result;
  if (const std::string cache = user_folders::cache(); !cache.empty()) {
    const std::string own = cache + "/tonvale";
    makePrivateFolder(own);
    if (take(own, false)) return result;
  }
  return result;
}

}  // namespace tonvale::desktop
