/*
 * Checks the path helpers on Windows-style paths, where either slash separates folders and a drive
 * letter followed by a separator forms a root. It also checks that the existence and identity
 * lookups handle names outside ASCII. Each table row goes through all four helpers, and rootLength
 * is checked on its own for the forms that do and do not count as a root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/utf8_path.h"
#include "kestra/platform/file_system.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

// The path helpers on Windows paths, and the calls that look at files with
// names outside ASCII.
namespace tonvale::file_system {
namespace {

// One row holds the input path and what parentFolder, fileName, baseName and extensionName should
// give for it; an empty extension means the name has none.
struct PathCase {
  std::string path;
  std::string parent;
  std::string name;
  std::string base;
  std::string extension;
};

TEST(WindowsFileSystem, SplitsPathsAtEitherSeparatorAndKeepsADrivesRoot) {
  const PathCase cases[] = {
      {"C:\\Musik\\Grüße ½.wav", "C:\\Musik", "Grüße ½.wav", "Grüße ½", "wav"},
      {"C:\\x.mp3", "C:\\", "x.mp3", "x", "mp3"},
      {"C:/Musik/a.b.mp2", "C:/Musik", "a.b.mp2", "a.b", "mp2"},
      {"D:\\Aus/gemischt\\c.WAV", "D:\\Aus/gemischt", "c.WAV", "c", "WAV"},
      {"\\x.wav", "\\", "x.wav", "x", "wav"},
      {"Musik\\song", "Musik", "song", "song", ""},
      {"song.wav", "", "song.wav", "song", "wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parentFolder(c.path), c.parent) << c.path;
    EXPECT_EQ(fileName(c.path), c.name) << c.path;
    EXPECT_EQ(baseName(c.path), c.base) << c.path;
    EXPECT_EQ(extensionName(c.path), c.extension) << c.path;
  }
  // The root length counts the drive letter, the colon and one separator, so "C:\Musik" gives 3,
  // and a lone leading backslash gives 1.
  EXPECT_EQ(rootLength("C:\\Musik"), 3u);
  EXPECT_EQ(rootLength("c:/"), 3u);
  EXPECT_EQ(rootLength("\\Musik"), 1u);
  EXPECT_EQ(rootLength("C:Musik"), 0u) << "a drive's current folder is no root";
  EXPECT_EQ(rootLength("Musik"), 0u);
}

TEST(WindowsFileSystem, FindsAFileOfANameOutsideAsciiAndKnowsItUnderAnotherLetterCase) {
  const testing::TemporaryFolder folder;
  const std::string file = folder.file("Grüße ½.wav");
  testing::writeTextFile(file, "x");
  // A folder with a non-ASCII name shows that fileExists reports only files and that a folder's
  // identity differs from the file's.
  std::filesystem::create_directory(pathFromUtf8(folder.file("Ordner ö")));

  EXPECT_TRUE(fileExists(file));
  EXPECT_FALSE(fileExists(folder.file("Ordner ö"))) << "a folder is no file";
  EXPECT_FALSE(fileExists(folder.file("Grüsse ½.wav")));
  const auto identity = fileIdentity(file);
  ASSERT_TRUE(identity.has_value());
  // The same file, reached through a name in another letter case, yields an equal identity; a
  // missing file yields none.
  EXPECT_EQ(fileIdentity(folder.file("GRüßE ½.WAV")), identity) << "Windows names ignore case";
  EXPECT_NE(fileIdentity(folder.file("Ordner ö")), identity);
  EXPECT_FALSE(fileIdentity(folder.file("fehlt.wav")).has_value());
}

}  // namespace
}  // namespace tonvale::file_system
