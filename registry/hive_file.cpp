#include "registry/hive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/atomic_file.h"
#include "common/posix/unique_fd.h"
#include "registry/file_lock.h"
#include "registry/hive_file_error.h"
#include "registry/hive_text.h"
#include "registry/platform_status.h"

namespace tonvale::registry {
namespace {

FileStamp stampOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// The file's stamp; nothing when there is no file.
std::optional<FileStamp> stampOfPath(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return stampOf(status);
  if (errno == ENOENT) return std::nullopt;
  throwFileError(errno, status::cantRead, "cannot look at " + path);
}

struct FileText {
  std::string text;
  FileStamp stamp;
};

// The file's text and the stamp of the version read; nothing when there is
// no file.
std::optional<FileText> readWholeFile(const std::string& path) {
  const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid() && errno == ENOENT) return std::nullopt;
  if (!fd.valid()) {
    throwFileError(errno, status::cantRead, "cannot open " + path);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    throwFileError(errno, status::cantRead, "cannot look at " + path);
  }
  FileText file{{}, stampOf(status)};
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throwFileError(errno, status::cantRead, "cannot read " + path);
    }
    if (got == 0) return file;
    file.text.append(block, static_cast<std::size_t>(got));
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
    replaceFileAtomically(path, text);
  } catch (const AtomicWriteError& error) {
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

bool FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

HiveFile::HiveFile(std::string path) : path_(std::move(path)), lockPath_(path_ + ".lock") {}

std::shared_ptr<const Hive> HiveFile::load() const {
  {
    const FileLock lock = FileLock::sharedIfPossible(lockPath_);
    try {
      return current(false);
    } catch (const HiveTextError&) {
      // Set aside below, under the exclusive lock.
    }
  }
  try {
    const FileLock lock(lockPath_, FileLock::Mode::exclusive);
    return current(true);
  } catch (const HiveFileError&) {
    // Cannot be set aside here (a folder the user may not write): the file
    // stays as it is and the defaults stand in for its contents.
    return std::make_shared<const Hive>();
  }
}

Status HiveFile::change(const std::function<HiveEdit(Hive&)>& edit) const {
  makeFolderFor(path_);
  const FileLock lock(lockPath_, FileLock::Mode::exclusive);
  std::shared_ptr<Hive> hive = current(true);
  // The edit works on the kept hive itself; until it is known to match the
  // file again nothing is kept. A caller still holding the kept hive gets a
  // copy of its own from the file instead.
  const std::optional<FileStamp> stamp = cachedStamp_;
  cached_.reset();
  cachedStamp_.reset();
  if (hive.use_count() > 1) {
    hive = std::make_shared<Hive>();
    if (std::optional<FileText> file = readWholeFile(path_)) *hive = readHiveText(file->text);
  }
  const HiveEdit result = edit(*hive);
  if (result.status == success && result.changed) {
    replaceAtomically(path_, writeHiveText(*hive));
    cachedStamp_ = stampOfPath(path_);
    if (cachedStamp_) cached_ = std::move(hive);
  } else if (!result.changed && stamp) {
    cached_ = std::move(hive);
    cachedStamp_ = stamp;
  }
  return result.status;
}

std::shared_ptr<Hive> HiveFile::current(bool setAsideWhenBad) const {
  const std::optional<FileStamp> stamp = stampOfPath(path_);
  if (!stamp) return std::make_shared<Hive>();
  if (cached_ && cachedStamp_ == stamp) return cached_;
  std::optional<FileText> file = readWholeFile(path_);
  if (!file) return std::make_shared<Hive>();
  auto hive = std::make_shared<Hive>();
  try {
    *hive = readHiveText(file->text);
  } catch (const HiveTextError& error) {
    if (!setAsideWhenBad) throw;
    setAside(error.what());
    return std::make_shared<Hive>();
  }
  cached_ = hive;
  cachedStamp_ = file->stamp;
  return hive;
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
