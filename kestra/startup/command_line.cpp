/*
 * Turns a command line into paths, either by splitting one text at blanks and quotes or by taking
 * already split arguments as they stand.
 */
#include "kestra/startup/command_line.h"

namespace tonvale {

std::vector<std::string> parseCommandLine(std::string_view text) {
  std::vector<std::string> paths;
  std::string token;
  bool inQuotes = false;
  const auto storeToken = [&] {
    if (!token.empty()) paths.push_back(std::move(token));
    token.clear();
  };
  for (const char c : text) {
    if (c == '"') inQuotes = !inQuotes;
    // A quote mark ends the token before it. For example, a "b c"d gives "a", "b c" and "d".
    const bool belongs = c != '"' && (inQuotes || (c != ' ' && c != '\t'));
    if (belongs) {
      token += c;
    } else {
      storeToken();
    }
  }
  storeToken();
  return paths;
}

std::vector<std::string> pathsFromArguments(int argc, const char* const* argv) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    // This skips argv[0], the program itself, as well as null and empty arguments.
    if (argv[i] != nullptr && argv[i][0] != '\0') paths.emplace_back(argv[i]);
  }
  return paths;
}

}  // namespace tonvale
