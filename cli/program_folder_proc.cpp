/*
 * Finds the running executable's folder through the /proc/self/exe link, and returns "." when the
 * link cannot be read.
 */
#include <filesystem>
#include <system_error>

#include "cli/program_folder.h"

namespace tonvale::cli {

std::string runningProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return program.parent_path().string();
}

}  // namespace tonvale::cli
