// The one atomic file write: a target is either as it was or wholly new.
#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using testing::TemporaryFolder;

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> namesIn(const TemporaryFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  return names;
}

mode_t permissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(AtomicFileWrite, ReplacesTheTextKeepsThePermissionsAndLeavesNothingElse) {
  TemporaryFolder folder;
  const std::string path = folder.file("registry.reg");
  replaceFileAtomically(path, "first");
  EXPECT_EQ(contentOf(path), "first");
  EXPECT_EQ(permissionsOf(path), 0644u);

  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  replaceFileAtomically(path, "second, longer");
  EXPECT_EQ(contentOf(path), "second, longer");
  EXPECT_EQ(permissionsOf(path), 0600u);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"registry.reg"});
}

TEST(AtomicFileWrite, WithoutACommitTheTargetStaysAsItWas) {
  TemporaryFolder folder;
  const std::string path = folder.file("song.mp3");
  std::ofstream(path) << "old";
  {
    AtomicFile file(path, {".song.", ".mp3"}, 0644);
    file.write(std::string_view("new and unfinished"));
    const std::vector<std::string> names = namesIn(folder);
    ASSERT_EQ(names.size(), 2u);  // the target and the hidden temporary file
  }
  EXPECT_EQ(contentOf(path), "old");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"song.mp3"});
}

TEST(AtomicFileWrite, WritesAtAnOffsetAndCommitsOverTheTarget) {
  TemporaryFolder folder;
  const std::string path = folder.file("out.wav");
  AtomicFile file(path, {".out.", ".wav"}, 0640);
  file.write(std::string_view("hello world"));
  file.writeAt("J", 1, 0);
  file.commit();
  EXPECT_EQ(contentOf(path), "Jello world");
  EXPECT_EQ(permissionsOf(path), 0640u);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.wav"});
}

TEST(AtomicFileWrite, AFolderThatIsMissingFailsAtTheStartWithItsStep) {
  TemporaryFolder folder;
  try {
    AtomicFile file(folder.file("missing/out.wav"), {".out.", ".wav"}, 0644);
    ADD_FAILURE() << "created a file in a missing folder";
  } catch (const AtomicWriteError& error) {
    EXPECT_EQ(error.step(), AtomicWriteError::Step::create);
    EXPECT_EQ(error.code().value(), ENOENT);
    EXPECT_NE(error.action().find("missing/out.wav"), std::string::npos) << error.action();
  }
  EXPECT_TRUE(namesIn(folder).empty());
}

TEST(AtomicFileWrite, AFolderInTheTargetsPlaceFailsAtTheRenameAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  const std::string path = folder.file("in the way");
  std::filesystem::create_directory(path);
  std::filesystem::create_directory(path + "/inside");
  try {
    replaceFileAtomically(path, "text");
    ADD_FAILURE() << "replaced a folder";
  } catch (const AtomicWriteError& error) {
    EXPECT_EQ(error.step(), AtomicWriteError::Step::rename);
  }
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"in the way"});
}

}  // namespace
}  // namespace tonvale
