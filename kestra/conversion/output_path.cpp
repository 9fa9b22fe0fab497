#include <string>
#include <string_view>

#include "kestra/conversion/conversion_job.h"
#include "kestra/platform/file_system.h"

namespace tonvale {

std::string outputPathFor(const std::string& sourcePath, std::string_view extension,
                          const Settings& settings) {
  // An empty output folder is kept as it is and so names the root: the
  // separator below turns it into "/".
  std::string path = settings.mainDecodeInSameFolder ? file_system::parentFolder(sourcePath)
                                                     : settings.mainDecodePath;
  if (!path.ends_with(file_system::separator)) path += file_system::separator;
  path += file_system::baseName(sourcePath);
  path += extension;
  return path;
}

}  // namespace tonvale
