/*
 * Opens a source path as a C stdio stream only after checking, on the opened descriptor itself,
 * that it is a non-empty regular file. The descriptor is opened non-blocking, inspected with
 * fstat, switched back to blocking and handed to fdopen. Every failure leaves through the shared
 * system-error or audio-error throw helpers.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "audiofile/audio_errors.h"
#include "audiofile/source_file.h"
#include "common/posix/unique_fd.h"

namespace tonvale::audio {
namespace {

[[noreturn]] void failToOpen(int err, const std::string& path) {
  // open gives ENOENT both for a missing file and for a missing folder on the way; when the parent
  // is not an existing folder, as with "a/b/x.wav" and no "a/b", the error is reported as ENOTDIR
  // instead.
  if (err == ENOENT) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) err = ENOTDIR;
  }
  throwSystemError(err, path, "open");
}

}  // namespace

UniqueFile openSourceFile(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe would wait here until a writer appeared.
  posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) failToOpen(errno, path);
  struct stat status {};
  // fstat on the descriptor checks the very file that was opened, not whatever the path names a
  // moment later.
  if (::fstat(fd.get(), &status) != 0) throwSystemError(errno, path, "open");
  if (S_ISDIR(status.st_mode)) {
    throwAudioError(audio_error::notDecodable, "\"" + path + "\" is a folder, not an audio file.");
  }
  if (!S_ISREG(status.st_mode)) {
    throwAudioError(audio_error::notDecodable,
                    "\"" + path +
                        "\" is not a file but a pipe or a device; it holds no audio "
                        "that can be read.");
  }
  if (status.st_size == 0) {
    throwAudioError(audio_error::notDecodable, "\"" + path + "\" is empty; it holds no audio.");
  }
  // Reading a regular file never waits anyway; blocking reads are plainer.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throwSystemError(errno, path, "open");
  UniqueFile file(::fdopen(fd.get(), "rb"));
  if (!file) throwSystemError(errno, path, "open");
  (void)fd.release();  // the stream owns the descriptor now
  return file;
}

}  // namespace tonvale::audio
