#include "kestra/intake/path_intake.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "common/utf8_path.h"
#include "kestra/intake/folder_contents.h"
#include "kestra/platform/file_system.h"

namespace tonvale {
namespace {

namespace fs = std::filesystem;

bool isFolder(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(pathFromUtf8(path), ignored);
}

std::string filesSkipped(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " file skipped: " : " files skipped: ");
}

// Keeps the first of equal paths, so that a file named twice, or named and
// inside a named folder, is listed once where it first came.
class OnceEach {
 public:
  explicit OnceEach(std::vector<std::string>& paths) : paths_(paths) {}
  void add(std::string path) {
    if (seen_.insert(path).second) paths_.push_back(std::move(path));
  }

 private:
  std::vector<std::string>& paths_;
  std::set<std::string> seen_;
};

}  // namespace

std::string Intake::skippedNote() const {
  std::string note;
  if (notAudio > 0) note = filesSkipped(notAudio) + "not audio that Tonvale Converter reads";
  if (withoutFolder > 0) {
    if (!note.empty()) note += "\n";
    note += filesSkipped(withoutFolder) + (withoutFolder == 1
                                               ? "its folder was not sent with its name"
                                               : "their folder was not sent with their names");
  }
  return note;
}

Intake takeIn(const std::vector<std::string>& paths, WayIn way, const std::string& baseFolder) {
  Intake intake;
  OnceEach listed(intake.paths);
  for (const std::string& given : paths) {
    if (given.empty()) continue;
    if (pathFromUtf8(given).is_relative() && baseFolder.empty()) {
      ++intake.withoutFolder;
      continue;
    }
    const std::string path = listPath(given, baseFolder);
    if (isFolder(path)) {
      FolderContents inside = convertibleFilesIn(path);
      for (std::string& file : inside.files) listed.add(std::move(file));
      intake.notAudio += inside.otherFiles;
    } else if (way != WayIn::dropped || hasConvertibleExtension(path)) {
      listed.add(path);
    } else {
      ++intake.notAudio;
    }
  }
  return intake;
}

std::string listPath(const std::string& path, const std::string& baseFolder) {
  fs::path absolute = pathFromUtf8(path);
  if (absolute.is_relative()) absolute = pathFromUtf8(baseFolder) / absolute;
  std::string normal = utf8FromPath(absolute.lexically_normal());
  // "/music/" names the folder "/music"; only the root keeps its separator.
  while (normal.size() > file_system::rootLength(normal) && file_system::isSeparator(normal.back()))
    normal.pop_back();
  return normal;
}

std::string currentFolder() {
  std::error_code error;
  const fs::path folder = fs::current_path(error);
  return error ? std::string() : utf8FromPath(folder);
}

}  // namespace tonvale
