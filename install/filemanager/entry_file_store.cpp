#include "install/filemanager/entry_file_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/atomic_file.h"
#include "common/run_time_error.h"
#include "install/filemanager/converter_entry.h"

namespace tonvale::install::filemanager {
namespace {

[[noreturn]] void failOn(const std::string& path, const std::string& why) {
  throw RunTimeError(error_number::pathFileAccess,
                     "The file-manager entry " + path + " could not be written: " + why + ".");
}

bool isOurs(const std::string& text) {
  return text.find(entryMarker) != std::string::npos;
}

constexpr mode_t executableMode = 0755;
constexpr mode_t plainMode = 0644;

}  // namespace

std::optional<std::string> readEntryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return std::nullopt;
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored)) return std::nullopt;
    throw RunTimeError(error_number::permissionDenied,
                       "The file " + path + " could not be read: " + std::strerror(errno) + ".");
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void replaceEntryFile(const std::string& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) failOn(path, "its folder could not be made (" + error.message() + ")");
  try {
    replaceFileAtomically(path, text);
  } catch (const AtomicWriteError& failure) {
    failOn(path, failure.what());
  }
}

void deleteFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) {
    throw RunTimeError(
        error_number::pathFileAccess,
        "The file-manager entry " + path + " could not be removed: " + error.message() + ".");
  }
}

WriteOutcome writeEntryFile(const EntryFile& entry) {
  const std::optional<std::string> existing = readEntryFile(entry.path);
  if (existing && !isOurs(*existing)) return WriteOutcome::someoneElses;
  const mode_t mode = entry.executable ? executableMode : plainMode;
  struct stat status {};
  const bool modeRight =
      ::stat(entry.path.c_str(), &status) == 0 && (status.st_mode & 07777) == mode;
  if (existing && *existing == entry.text && modeRight) return WriteOutcome::unchanged;
  replaceEntryFile(entry.path, entry.text);
  if (::chmod(entry.path.c_str(), mode) != 0) failOn(entry.path, std::strerror(errno));
  return WriteOutcome::written;
}

bool removeEntryFile(const std::string& path) {
  const std::optional<std::string> existing = readEntryFile(path);
  if (!existing || !isOurs(*existing)) return false;
  deleteFile(path);
  return true;
}

}  // namespace tonvale::install::filemanager
