#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Each fuzz target defines this one function: libFuzzer calls it with every
// input it tries, the replay main of the normal build with every file of
// the target's corpus. It returns 0; a finding is a crash or a sanitizer
// report, or a broken property (which aborts).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace tonvale::fuzz {

[[nodiscard]] inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder for files a target writes, made once per process: in memory
// (/dev/shm) where there is one, so that syncing costs nothing.
[[nodiscard]] const std::string& scratchFolder();

// Writes the bytes to `name` in the scratch folder and returns its path.
[[nodiscard]] std::string writeScratchFile(const std::string& name, std::string_view bytes);

// Stops the run as a finding when a property does not hold.
void require(bool holds, const char* what);

}  // namespace tonvale::fuzz
