#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <mutex>
#include <random>
#include <utility>

#include "common/abandoned_temporaries.h"
#include "common/atomic_file.h"
#include "common/windows/system_error_number.h"
#include "common/windows/wide_text.h"

namespace tonvale {
namespace {

using Step = AtomicWriteError::Step;

constexpr int attempts = 100;

std::size_t lastSeparator(const std::string& path) {
  return path.find_last_of("\\/");
}

// The folder part of a path, with its separator; empty for a bare name.
std::string folderPrefixOf(const std::string& path) {
  const std::size_t separator = lastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string uniqueNamePart() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mutex guard;
  static std::mt19937 generator{std::random_device{}()};
  const std::lock_guard lock(guard);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string part(6, 'x');
  for (char& c : part) c = letters[pick(generator)];
  return part;
}

std::wstring wideOrFail(const std::string& path, Step step, const std::string& action) {
  auto wide = windows::toWide(path);
  if (!wide) throw AtomicWriteError(EINVAL, step, action);
  return *wide;
}

// Serialises writeAt's seek, write and seek back against the writes at the
// current position.
std::mutex& positionGuard() {
  static std::mutex guard;
  return guard;
}

// The closed temporary file opened again, for the time until its next
// commit; -1 when that fails, which only costs the protection.
int holdOpen(const std::wstring& path) {
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return -1;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

}  // namespace

// The temporary file is opened without FILE_SHARE_DELETE: while this
// process holds it, no other writer's clean-up can remove it.
AtomicFile::AtomicFile(std::string target, const TemporaryName& name, int /*permissions*/)
    : target_(std::move(target)) {
  const std::string folder = folderPrefixOf(target_);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::string candidate = folder + name.prefix + uniqueNamePart() + name.suffix;
    const std::wstring wide =
        wideOrFail(candidate, Step::create, "cannot create a temporary file beside " + target_);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      throw AtomicWriteError(windows::errnoFromSystemError(error), Step::create,
                             "cannot create a temporary file beside " + target_);
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
      ::CloseHandle(handle);
      ::DeleteFileW(wide.c_str());
      throw AtomicWriteError(EMFILE, Step::create,
                             "cannot create a temporary file beside " + target_);
    }
    temporaryPath_ = std::move(candidate);
    descriptor_ = fd;
    return;
  }
  throw AtomicWriteError(EEXIST, Step::create, "cannot create a temporary file beside " + target_);
}

AtomicFile::~AtomicFile() {
  if (descriptor_ >= 0) ::_close(descriptor_);
  if (!temporaryPath_.empty()) {
    if (const auto wide = windows::toWide(temporaryPath_)) ::DeleteFileW(wide->c_str());
  }
}

namespace {

// Writes all of it, in pieces _write can take; false when a write fails.
bool writeWhole(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const unsigned step = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int written = ::_write(descriptor, bytes, step);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void AtomicFile::failedWrite() const {
  const int error = errno;
  throw AtomicWriteError(error, Step::write, "cannot write " + temporaryPath_);
}

void AtomicFile::write(const void* data, std::size_t size) {
  const std::lock_guard lock(positionGuard());
  if (!writeWhole(descriptor_, data, size)) failedWrite();
}

void AtomicFile::writeAt(const void* data, std::size_t size, long long offset) {
  const std::lock_guard lock(positionGuard());
  const long long back = ::_lseeki64(descriptor_, 0, SEEK_CUR);
  if (back < 0 || ::_lseeki64(descriptor_, offset, SEEK_SET) < 0) failedWrite();
  if (!writeWhole(descriptor_, data, size)) failedWrite();
  if (::_lseeki64(descriptor_, back, SEEK_SET) < 0) failedWrite();
}

long long AtomicFile::position() const {
  const std::lock_guard lock(positionGuard());
  const long long at = ::_lseeki64(descriptor_, 0, SEEK_CUR);
  if (at < 0) {
    const int error = errno;
    throw AtomicWriteError(error, Step::write, "cannot write " + temporaryPath_);
  }
  return at;
}

// Windows renames only a file no one holds open without FILE_SHARE_DELETE,
// ourselves included: the file is flushed to disk and closed, then moved.
// MOVEFILE_WRITE_THROUGH returns only when the move is on disk, which takes
// the place of the folder sync on POSIX systems. A commit that fails at the
// rename keeps the file, open again, for the next commit.
void AtomicFile::commit(Existing existing) {
  if (!synced_) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) {
      const int error = windows::lastErrorAsErrno();
      throw AtomicWriteError(error, Step::sync, "cannot sync " + temporaryPath_);
    }
    synced_ = true;
  }
  if (descriptor_ >= 0) ::_close(std::exchange(descriptor_, -1));
  const std::wstring from = wideOrFail(temporaryPath_, Step::rename, "cannot replace " + target_);
  const std::wstring to = wideOrFail(target_, Step::rename, "cannot replace " + target_);
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (existing == Existing::replace) flags |= MOVEFILE_REPLACE_EXISTING;
  if (!::MoveFileExW(from.c_str(), to.c_str(), flags)) {
    const DWORD error = ::GetLastError();
    // Held again while it waits for the next commit (the user may take long
    // to answer whether it may replace the file), so that no other writer's
    // clean-up takes it for one a killed writer left.
    descriptor_ = holdOpen(from);
    // A folder in the target's place: Windows says "access denied" where
    // POSIX says "is a folder".
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw AtomicWriteError(EISDIR, Step::rename, "cannot replace " + target_);
    }
    throw AtomicWriteError(windows::errnoFromSystemError(error), Step::rename,
                           "cannot replace " + target_);
  }
  temporaryPath_.clear();
}

void replaceFileAtomically(const std::string& path, std::string_view text) {
  const std::size_t separator = lastSeparator(path);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::string prefix = name + ".tmp-";
  const std::string folder = separator == std::string::npos ? "." : path.substr(0, separator);
  removeAbandonedTemporaries(folder, [&prefix](std::string_view candidate) {
    return candidate.starts_with(prefix) && isUniqueNamePart(candidate.substr(prefix.size()));
  });
  AtomicFile file(path, {prefix, ""}, 0666);
  file.write(text);
  file.commit();
}

// Windows files carry access lists, not permission bits; a new file takes
// those of its folder.
int permissionsForNewFile() {
  return 0666;
}

}  // namespace tonvale
