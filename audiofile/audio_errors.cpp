/*
 * Maps an errno from a failed system call to a RunTimeError whose number and message name the
 * action, the path and the reason. Both functions end by throwing.
 */
#include "audiofile/audio_errors.h"

#include <cerrno>
#include <cstring>

#include "audiofile/disk_full.h"
#include "common/run_time_error.h"

namespace tonvale::audio {

void throwSystemError(int err, const std::string& path, const std::string& action) {
  const std::string reason = std::strerror(err);
  // This is tested before the switch, so a full disk or quota never falls to the generic default.
  if (meansDiskFull(err)) {
    throwAudioError(error_number::diskFull,
                    "Cannot " + action + " \"" + path + "\": the disk is full (" + reason + ").");
  }
  switch (err) {
    case ENOENT:
      throwAudioError(error_number::fileNotFound,
                      "Cannot " + action + " \"" + path + "\": the file does not exist.");
    case ENOTDIR:
      throwAudioError(error_number::pathNotFound,
                      "Cannot " + action + " \"" + path + "\": the folder does not exist.");
    // EACCES, EPERM and EROFS share one number; strerror's text in the message tells them apart.
    case EACCES:
    case EPERM:
    case EROFS:
      throwAudioError(
          error_number::permissionDenied,
          "Cannot " + action + " \"" + path + "\": permission denied (" + reason + ").");
    default:
      throwAudioError(error_number::pathFileAccess,
                      "Cannot " + action + " \"" + path + "\": " + reason + ".");
  }
}

void throwAudioError(int number, const std::string& description) {
  throw RunTimeError(number, description);
}

}  // namespace tonvale::audio
