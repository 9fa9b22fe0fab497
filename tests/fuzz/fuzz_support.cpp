/*
 * Backs the helpers declared in fuzz_target.h. The scratch folder is made on the first call to
 * scratchFolder and removed at normal exit, writeScratchFile puts each input into it under a fixed
 * name, and require turns a broken property into an abort that the fuzzer records as a finding.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/fuzz/fuzz_target.h"

namespace tonvale::fuzz {

namespace {

// Uses /dev/shm when it exists, otherwise the system temporary folder. mkdtemp replaces the XXXXXX
// in the string's own buffer; a failure aborts, because no target could write its files.
std::string makeScratchFolder() {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "tonvale-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// Removed when the run ends normally; a crash leaves it for a look.
void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace

const std::string& scratchFolder() {
  static const std::string folder = makeScratchFolder();
  // Both statics are initialised on the first call only, so the exit handler is registered once,
  // after the folder exists.
  static const bool removedAtExit = std::atexit(removeScratchFolder) == 0;
  static_cast<void>(removedAtExit);
  return folder;
}

std::string writeScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = scratchFolder() + "/" + name;
  // Truncating keeps a shorter input from inheriting the tail of the previous one written under
  // the same name.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace tonvale::fuzz
