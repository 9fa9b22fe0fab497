// Moving a finished file into place without replacing one: the one-step
// call of the platform and the portable way by a hard link behave alike.
#include "common/posix/no_replace_rename.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/temporary_folder.h"

namespace tonvale::posix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Mover {
  const char* name;
  std::function<int(const std::string&, const std::string&)> move;
};

class NoReplaceRename : public ::testing::TestWithParam<Mover> {};

TEST_P(NoReplaceRename, MovesIntoAFreeNameAndLeavesAnythingInTheWayAsItWas) {
  TemporaryFolder folder;
  const std::string from = folder.file(".out.tmp");
  const std::string to = folder.file("out.mp3");

  // What may stand at the name: nothing, a file, a link to nowhere, a folder.
  const std::function<void()> inTheWay[] = {
      [] {},
      [&] { write(to, "theirs"); },
      [&] { fs::create_symlink(folder.file("nowhere"), to); },
      [&] { fs::create_directory(to); },
  };
  for (std::size_t i = 0; i < std::size(inTheWay); ++i) {
    SCOPED_TRACE(i);
    fs::remove_all(to);
    write(from, "ours");
    inTheWay[i]();
    const bool free = i == 0;

    const int result = GetParam().move(from, to);

    EXPECT_EQ(result, free ? 0 : EEXIST);
    EXPECT_EQ(fs::exists(from), !free) << "the file to move stays where it was when refused";
    const std::string left[] = {"ours", "theirs", "", ""};
    EXPECT_EQ(fs::is_regular_file(to) ? contentOf(to) : "", left[i]);
    EXPECT_EQ(fs::is_symlink(to), i == 2);
    EXPECT_EQ(fs::is_directory(to), i == 3);
    fs::remove(from);
  }
}

INSTANTIATE_TEST_SUITE_P(Platforms, NoReplaceRename,
                         ::testing::Values(Mover{"OneStep", renameWithoutReplacing},
                                           Mover{"ByLinking", renameByLinking}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tonvale::posix
