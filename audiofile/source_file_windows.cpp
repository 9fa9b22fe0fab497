#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "audiofile/audio_errors.h"
#include "audiofile/source_file.h"
#include "common/windows/system_error_number.h"
#include "common/windows/wide_text.h"

namespace tonvale::audio {
namespace {

// A handle closed on every way out until the stream takes it over.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  [[nodiscard]] HANDLE get() const { return handle_; }
  [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

[[noreturn]] void failToOpen(DWORD error, const std::string& path) {
  // ERROR_PATH_NOT_FOUND: a folder on the way is missing.
  throwSystemError(error == ERROR_PATH_NOT_FOUND ? ENOTDIR : windows::errnoFromSystemError(error),
                   path, "open");
}

}  // namespace

// The path goes to the wide-character call, so a name in any script opens;
// the C stream over the handle is what the readers take on every platform.
// Sharing allows others to read, write and rename the source meanwhile, as
// on POSIX systems.
UniqueFile openSourceFile(const std::string& path) {
  const auto wide = windows::toWide(path);
  if (!wide) throwSystemError(ENOENT, path, "open");
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) failToOpen(::GetLastError(), path);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throwAudioError(audio_error::notDecodable, "\"" + path + "\" is a folder, not an audio file.");
  }
  Handle handle(::CreateFileW(
      wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle.valid()) failToOpen(::GetLastError(), path);
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
    throwAudioError(audio_error::notDecodable,
                    "\"" + path +
                        "\" is not a file but a pipe or a device; it holds no audio "
                        "that can be read.");
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle.get(), &size)) failToOpen(::GetLastError(), path);
  if (size.QuadPart == 0) {
    throwAudioError(audio_error::notDecodable, "\"" + path + "\" is empty; it holds no audio.");
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
  if (fd < 0) throwSystemError(EMFILE, path, "open");
  (void)handle.release();  // the descriptor owns the handle now
  UniqueFile file(::_fdopen(fd, "rb"));
  if (!file) {
    const int error = errno;
    ::_close(fd);
    throwSystemError(error, path, "open");
  }
  return file;
}

}  // namespace tonvale::audio
