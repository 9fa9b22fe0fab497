#include "audiofile/temporary_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "audiofile/audio_errors.h"
#include "common/run_time_error.h"

namespace tonvale::audio {
namespace {

using posix::AtomicWriteError;

posix::AtomicFile createBeside(const std::string& destination) {
  const std::filesystem::path target(destination);
  const std::string extension = target.extension().string();
  // An output file gets the usual permissions the user's umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  try {
    return posix::AtomicFile(destination, {"." + target.stem().string() + ".tonvale-", extension},
                             0666 & ~mask);
  } catch (const AtomicWriteError& error) {
    const int err = error.code().value();
    throwSystemError(err == ENOENT ? ENOTDIR : err, destination, "create");
  }
}

}  // namespace

TemporaryOutput::TemporaryOutput(std::string destination) : file_(createBeside(destination)) {}

void TemporaryOutput::write(const void* data, std::size_t size) {
  try {
    file_.write(data, size);
  } catch (const AtomicWriteError& error) {
    throwSystemError(error.code().value(), destination(), "write");
  }
}

void TemporaryOutput::writeAt(const void* data, std::size_t size, long long offset) {
  try {
    file_.writeAt(data, size, offset);
  } catch (const AtomicWriteError& error) {
    throwSystemError(error.code().value(), destination(), "write");
  }
}

void TemporaryOutput::commit() {
  try {
    file_.commit();
  } catch (const AtomicWriteError& error) {
    const int err = error.code().value();
    switch (error.step()) {
      case AtomicWriteError::Step::syncFolder:
        // The file is in place; a failed folder sync only costs durability
        // on a crash.
        return;
      case AtomicWriteError::Step::rename:
        if (err == EISDIR) {
          throwAudioError(
              error_number::pathFileAccess,
              "Cannot write \"" + destination() + "\": a folder of that name is in the way.");
        }
        throwSystemError(err, destination(), "replace");
      default:
        throwSystemError(err, destination(), "write");
    }
  }
}

}  // namespace tonvale::audio
