// The command-line splitter on arbitrary text. Properties: no path is
// empty, no quotation mark survives, and every character of a path was in
// the text.
#include "kestra/startup/command_line.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  const std::string_view text = fuzz::asText(data, size);
  std::size_t characters = 0;
  for (const std::string& path : parseCommandLine(text)) {
    fuzz::require(!path.empty(), "no path is empty");
    fuzz::require(path.find('"') == std::string::npos, "quotation marks are dropped");
    characters += path.size();
  }
  fuzz::require(characters <= text.size(), "paths hold only the text's characters");
  return 0;
}
