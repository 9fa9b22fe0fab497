#include "registry/hive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/posix/atomic_file_write.h"
#include "common/posix/unique_fd.h"
#include "registry/file_lock.h"
#include "registry/hive_file_error.h"
#include "registry/hive_text.h"
#include "registry/platform_status.h"

namespace tonvale::registry {
namespace {

// The file's text; nothing when there is no file.
std::optional<std::string> readWholeFile(const std::string& path) {
  const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid() && errno == ENOENT) return std::nullopt;
  if (!fd.valid()) {
    throwFileError(errno, status::cantRead, "cannot open " + path);
  }
  std::string text;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throwFileError(errno, status::cantRead, "cannot read " + path);
    }
    if (got == 0) return text;
    text.append(block, static_cast<std::size_t>(got));
  }
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

// The file's new text, through the one atomic write; its failures become
// the hive file's.
void replaceAtomically(const std::string& path, std::string_view text) {
  try {
    posix::replaceFileAtomically(path, text);
  } catch (const posix::AtomicWriteError& error) {
    throwFileError(error.code().value(), status::cantWrite, error.action());
  }
}

void makeFolderFor(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throwFileError(error.value(), status::cantWrite, "cannot create the folder " + folder.string());
  }
}

}  // namespace

HiveFile::HiveFile(std::string path) : path_(std::move(path)), lockPath_(path_ + ".lock") {}

Hive HiveFile::load() const {
  {
    const FileLock lock = FileLock::sharedIfPossible(lockPath_);
    const std::optional<std::string> text = readWholeFile(path_);
    if (!text) return {};
    try {
      return readHiveText(*text);
    } catch (const HiveTextError&) {
      // Set aside below, under the exclusive lock.
    }
  }
  try {
    const FileLock lock(lockPath_, FileLock::Mode::exclusive);
    return loadOrSetAside();
  } catch (const HiveFileError&) {
    // Cannot be set aside here (a folder the user may not write): the file
    // stays as it is and the defaults stand in for its contents.
    return {};
  }
}

Status HiveFile::change(const std::function<HiveEdit(Hive&)>& edit) const {
  makeFolderFor(path_);
  const FileLock lock(lockPath_, FileLock::Mode::exclusive);
  Hive hive = loadOrSetAside();
  const HiveEdit result = edit(hive);
  if (result.status == success && result.changed) replaceAtomically(path_, writeHiveText(hive));
  return result.status;
}

Hive HiveFile::loadOrSetAside() const {
  const std::optional<std::string> text = readWholeFile(path_);
  if (!text) return {};
  try {
    return readHiveText(*text);
  } catch (const HiveTextError& error) {
    setAside(error.what());
    return {};
  }
}

// A file we cannot read may still hold the user's settings, or be another
// program's: it is never overwritten, only moved out of the way.
void HiveFile::setAside(const std::string& reason) const {
  const std::string base = path_ + ".bad-" + utcStamp();
  std::string aside = base;
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = base + '-' + std::to_string(n);
  if (::rename(path_.c_str(), aside.c_str()) != 0) {
    throwFileError(errno, status::cantWrite, "cannot set aside " + path_);
  }
  std::fprintf(stderr,
               "The registry file %s could not be read (%s). It was kept as %s, and the "
               "defaults are used in its place.\n",
               path_.c_str(), reason.c_str(), aside.c_str());
}

}  // namespace tonvale::registry
