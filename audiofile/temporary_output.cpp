#include "audiofile/temporary_output.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "audiofile/audio_errors.h"
#include "audiofile/early_write_back.h"
#include "audiofile/output_formats.h"
#include "common/abandoned_temporaries.h"
#include "common/run_time_error.h"
#include "common/utf8_path.h"

namespace tonvale::audio {
namespace {

// Write-back starts in steps of this size: large enough for few calls, small
// enough that the final flush is short.
constexpr long long writeBackStep = 4 << 20;

// A name this class gives its files: hidden, the marker, six characters of
// a unique name and the output's extension (".mp3" or ".wav", any case), if
// any.
bool isTemporaryOutputName(std::string_view name) {
  const std::size_t marker = name.rfind(".tonvale-");
  if (!name.starts_with('.') || marker == 0 || marker == std::string_view::npos) return false;
  const std::string_view rest = name.substr(marker + 9);
  if (!isUniqueNamePart(rest.substr(0, 6))) return false;
  // Named after a row of the table of output formats, or (an older name)
  // with no extension at all.
  const std::string_view extension = rest.substr(6);
  return extension.empty() || outputFormatForPath("x" + std::string(extension)) != nullptr;
}

bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::symlink_status(pathFromUtf8(path), error));
}

AtomicFile createBeside(const std::string& destination) {
  const std::filesystem::path target = pathFromUtf8(destination);
  // What a writer killed in this folder left: ".<name>.tonvale-XXXXXX<ext>".
  removeAbandonedTemporaries(utf8FromPath(target.parent_path()), isTemporaryOutputName);
  const std::string extension = utf8FromPath(target.extension());
  // An output file gets the usual permissions the user's umask allows.
  try {
    return AtomicFile(destination, {"." + utf8FromPath(target.stem()) + ".tonvale-", extension},
                      permissionsForNewFile());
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
  writtenSinceCheck_ += size;
  if (writtenSinceCheck_ >= static_cast<std::size_t>(writeBackStep)) startWriteBack();
}

long long TemporaryOutput::position() const {
  try {
    return file_.position();
  } catch (const AtomicWriteError& error) {
    throwSystemError(error.code().value(), destination(), "write");
  }
}

void TemporaryOutput::startWriteBack() {
  writtenSinceCheck_ = 0;
  long long end = 0;
  try {
    end = file_.position();
  } catch (const AtomicWriteError&) {
    return;  // only the head start is lost
  }
  if (end - writeBackFrom_ < writeBackStep) return;
  startEarlyWriteBack(descriptor(), writeBackFrom_, end - writeBackFrom_);
  writeBackFrom_ = end;
}

void TemporaryOutput::writeAt(const void* data, std::size_t size, long long offset) {
  try {
    file_.writeAt(data, size, offset);
  } catch (const AtomicWriteError& error) {
    throwSystemError(error.code().value(), destination(), "write");
  }
}

void TemporaryOutput::commit(Existing existing) {
  try {
    file_.commit(existing);
  } catch (const AtomicWriteError& error) {
    const int err = error.code().value();
    switch (error.step()) {
      case AtomicWriteError::Step::syncFolder:
        // The file is in place; a failed folder sync only costs durability
        // on a crash.
        return;
      case AtomicWriteError::Step::rename:
        if (err == EEXIST && existing == Existing::keep && !isFolder(destination())) {
          throwAudioError(
              error_number::fileAlreadyExists,
              "\"" + destination() + "\" appeared while the conversion ran; it was not replaced.");
        }
        if (err == EISDIR || err == EEXIST) {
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
