// What the hive file keeps in order over a long life: no leftovers of killed
// writers, and no reading of a file that has not changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/registry/registry_fixture.h"

namespace tonvale::registry {
namespace {

const std::string key = "HKEY_CURRENT_USER\\Software\\K";

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void setModified(const std::string& path, time_t seconds, long nanoseconds = 0) {
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class HiveFileUpkeepTest : public ::testing::Test, public RegistryFixture {};

// kill -9 during a write leaves "registry.reg.tmp-XXXXXX". The next write
// into the folder removes such files when no writer holds them, and nothing
// else.
TEST_F(HiveFileUpkeepTest, AWriteRemovesTemporaryFilesThatKilledWritersLeft) {
  kestra().createKey(key);
  const std::string abandoned = "registry.reg.tmp-Ab12Cd";
  const std::string locked = "registry.reg.tmp-Ef34Gh";  // a writer at work
  const std::vector<std::string> notOurs = {"other.reg.tmp-Ab12Cd", "registry.reg.tmp-Ab12Cd.bak",
                                            "registry.reg.tmp-Ab12"};
  for (const std::string& name : notOurs) std::ofstream(folder().file(name)) << "keep";
  std::ofstream(folder().file(abandoned)) << "Windows Registry Editor Version 5.00\n\n[HKEY_";
  std::ofstream(folder().file(locked)) << "Windows Registry";
  const int writer = ::open(folder().file(locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  for (const std::string& name : namesIn(folder().path()))
    setModified(folder().file(name), ::time(nullptr) - 3600);

  kestra().setValue(key, "v", "new");
  ::close(writer);

  EXPECT_EQ(kestra().readValue(key, "v", "<missing>"), "new");
  std::vector<std::string> expected = notOurs;
  expected.insert(expected.end(), {locked, "registry.reg", "registry.reg.lock"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(folder().path()), expected);
}

// The parsed hive is kept while the file's stamp (inode, size, modification
// time) stays: a read then costs no parsing. Shown by changing the file's
// bytes in place behind the stamp's back, which a read does not see until
// the stamp moves.
TEST_F(HiveFileUpkeepTest, AnUnchangedHiveIsNotReadAgain) {
  kestra().createKey(key);
  kestra().setValue(key, "v", "one");
  struct stat before {};
  ASSERT_EQ(::stat(hivePath().c_str(), &before), 0);
  ASSERT_EQ(kestra().readValue(key, "v", "<missing>"), "one");

  std::string text = hiveText();
  text.replace(text.find("\"one\""), 5, "\"two\"");
  {
    std::fstream inPlace(hivePath(), std::ios::in | std::ios::out | std::ios::binary);
    inPlace << text;
  }
  setModified(hivePath(), before.st_mtim.tv_sec, before.st_mtim.tv_nsec);
  EXPECT_EQ(kestra().readValue(key, "v", "<missing>"), "one") << "read from the kept hive";

  setModified(hivePath(), before.st_mtim.tv_sec + 1);
  EXPECT_EQ(kestra().readValue(key, "v", "<missing>"), "two") << "the file changed, so read again";

  // Another writer replaces the file: a new inode, read again.
  const auto other = openHiveFile(hivePath());
  const KestraRegistry otherRegistry(*other, nullptr);
  otherRegistry.setValue(key, "v", "three");
  EXPECT_EQ(kestra().readValue(key, "v", "<missing>"), "three");
  // And our own write keeps its hive for the next read.
  kestra().setValue(key, "w", "four");
  EXPECT_EQ(otherRegistry.readValue(key, "w", "<missing>"), "four");
  EXPECT_EQ(kestra().readValue(key, "v", "<missing>"), "three");
}

}  // namespace
}  // namespace tonvale::registry
