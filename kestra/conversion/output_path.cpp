#include <string>
#include <string_view>

#include "kestra/conversion/conversion_job.h"
#include "kestra/platform/file_system.h"

namespace tonvale {

std::string outputPathFor(const std::string& sourcePath, std::string_view extension,
                          const Settings& settings) {
  std::string path;
  if (settings.mainDecodeInSameFolder) {
    path = file_system::parentFolder(sourcePath);
    // A source named without any folder ("song.wav" from a terminal) lies in
    // the working folder, and so does its output; joining the empty parent
    // with a separator would put it in the root instead.
    if (path.empty()) return file_system::baseName(sourcePath) + std::string(extension);
  } else {
    // An empty output folder is kept as it is and so names the root.
    path = settings.mainDecodePath;
  }
  if (path.empty() || !file_system::isSeparator(path.back())) path += file_system::separator;
  path += file_system::baseName(sourcePath);
  path += extension;
  return path;
}

}  // namespace tonvale
