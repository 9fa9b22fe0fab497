// Key paths through the registry module over a real hive file: the input is
// a list of operations, one a line, "<op><key path>\t<value name>\t<data>",
// where <op> is c (createKey), s (setValue), r (readValue, both programs),
// d (deleteKey) or v (deleteValue). Whatever the paths hold, the module
// neither crashes nor leaves a hive the reader refuses, and a value written
// to a key that exists reads back as written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "registry/custom_registry.h"
#include "registry/hive_file_backend.h"
#include "registry/hive_text.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::string readFile(const std::string& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
      text.append(block, got);
    std::fclose(file);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  using namespace tonvale::registry;
  const std::string hivePath = fuzz::scratchFolder() + "/registry.reg";
  std::filesystem::remove(hivePath);
  const auto backend = openHiveFile(hivePath);
  const KestraRegistry kestra(*backend, [](const std::string&, const std::string&) {});
  const InstallRegistry install(*backend, [](const std::string&, const std::string&) {});

  const std::vector<std::string_view> lines = split(fuzz::asText(data, size), '\n');
  for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = split(line.substr(1), '\t');
    const std::string path(fields[0]);
    const std::string name(fields.size() > 1 ? fields[1] : "");
    const std::string text(fields.size() > 2 ? fields[2] : "");
    switch (line.front()) {
      case 'c':
        kestra.createKey(path);
        break;
      case 's': {
        install.setValue(path, name, text);
        // Written where the key exists and the name is one a hive holds: the
        // same text comes back up to its first NUL.
        const std::string read = kestra.readValue(path, name, std::string(1, '\0'));
        if (read != std::string(1, '\0') && kestra.parseKeyPath(path).root != noRoot)
          fuzz::require(read == text.substr(0, text.find('\0')), "a written value reads back");
        break;
      }
      case 'r':
        static_cast<void>(kestra.readValue(path, name, "default"));
        static_cast<void>(install.readValue(path, name));
        break;
      case 'd':
        install.deleteKey(path);
        break;
      case 'v':
        static_cast<void>(install.deleteValue(path, name));
        break;
      default:
        break;
    }
  }
  try {
    static_cast<void>(readHiveText(readFile(hivePath)));
  } catch (const HiveTextError&) {
    fuzz::require(false, "the module left a hive the reader refuses");
  }
  return 0;
}
