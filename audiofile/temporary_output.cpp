#include "audiofile/temporary_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "audiofile/audio_errors.h"

namespace tonvale::audio {
namespace {

// Flushes the folder entry of a rename; failure only costs durability on a
// crash, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

TemporaryOutput::TemporaryOutput(std::string destination) : destination_(std::move(destination)) {
  const std::filesystem::path target(destination_);
  const std::string extension = target.extension().string();
  const std::string name = "." + target.stem().string() + ".tonvale-XXXXXX" + extension;
  std::string pattern = (target.parent_path() / name).string();
  descriptor_ = ::mkstemps(pattern.data(), static_cast<int>(extension.size()));
  if (descriptor_ < 0) {
    const int err = errno;
    throwSystemError(err == ENOENT ? ENOTDIR : err, destination_, "create");
  }
  temporaryPath_ = pattern;
  // mkstemps makes the file for the owner only; an output file gets the usual
  // permissions the user's umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor_, 0666 & ~mask);
}

TemporaryOutput::~TemporaryOutput() {
  discard();
}

void TemporaryOutput::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(descriptor_, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      throwSystemError(errno, destination_, "write");
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void TemporaryOutput::writeAt(const void* data, std::size_t size, long long offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(descriptor_, bytes, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      throwSystemError(errno, destination_, "write");
    }
    bytes += written;
    offset += written;
    size -= static_cast<std::size_t>(written);
  }
}

void TemporaryOutput::commit() {
  if (::fsync(descriptor_) != 0) throwSystemError(errno, destination_, "write");
  const int closed = ::close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) throwSystemError(errno, destination_, "write");
  if (::rename(temporaryPath_.c_str(), destination_.c_str()) != 0) {
    const int err = errno;
    if (err == EISDIR) {
      throwAudioError(audio_error::fileAccess, "Cannot write \"" + destination_ +
                                                   "\": a folder of that name is in the way.");
    }
    throwSystemError(err, destination_, "replace");
  }
  temporaryPath_.clear();
  syncFolder(std::filesystem::path(destination_).parent_path());
}

void TemporaryOutput::discard() noexcept {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

}  // namespace tonvale::audio
