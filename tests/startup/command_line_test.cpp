#include "kestra/startup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonvale {
namespace {

struct SplitCase {
  std::string name;
  std::string text;
  std::vector<std::string> paths;
};

TEST(ParseCommandLine, SplitsByTheQuotingRules) {
  const SplitCase cases[] = {
      {"two paths", "a.mp3 b.wav", {"a.mp3", "b.wav"}},
      {"quoted path keeps blanks", "\"C:\\My Music\\x y.mp3\"", {"C:\\My Music\\x y.mp3"}},
      {"blanks and tabs anywhere", " \t a.mp3 \t\t b.mp3  \t", {"a.mp3", "b.mp3"}},
      {"blanks only", "   \t ", {}},
      {"nothing", "", {}},
      {"empty quotes", "\"\"", {}},
      {"quote splits words", "a\"b c\"d", {"a", "b c", "d"}},
      {"unclosed quote takes the rest", "x \"y z\t w", {"x", "y z\t w"}},
      {"backslashes are plain", "C:\\a\\b.wav", {"C:\\a\\b.wav"}},
      {"duplicates are kept here", "a.mp3 a.mp3", {"a.mp3", "a.mp3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseCommandLine(c.text), c.paths);
  }
}

TEST(PathsFromArguments, KeepsEachNonEmptyArgumentWhole) {
  const char* argv[] = {"kestra", "/music/a b.mp3", "", "/x/\"q\".wav", "/y/ c.wav", nullptr};
  EXPECT_EQ(pathsFromArguments(5, argv),
            (std::vector<std::string>{"/music/a b.mp3", "/x/\"q\".wav", "/y/ c.wav"}));
  const char* none[] = {"kestra", nullptr};
  EXPECT_TRUE(pathsFromArguments(1, none).empty());
}

}  // namespace
}  // namespace tonvale
