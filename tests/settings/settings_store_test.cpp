#include "kestra/settings/settings_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kestra/settings/program_identity.h"
#include "kestra/settings/settings_table.h"
#include "registry/hive_file_backend.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

// The values of the settings key, in file order, as the hive file holds them.
std::vector<std::string> settingsLinesInHive(const std::string& hivePath) {
  std::ifstream file(hivePath);
  std::vector<std::string> lines;
  bool inSettings = false;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inSettings = line == std::string("[") + settingsKeyPath + "]";
    } else if (inSettings && !line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder;
  std::string hivePath = folder.file("registry.reg");
  std::unique_ptr<registry::RegistryBackend> backend = registry::openHiveFile(hivePath);
  std::vector<std::string> notices;
  registry::KestraRegistry registry{
      *backend, [this](const std::string& text, const std::string&) { notices.push_back(text); }};
  SettingsStore store{registry};

  void createSettingsKey() {
    registry.createKey(productKeyPath);
    registry.createKey(settingsKeyPath);
  }
};

TEST_F(SettingsStoreTest, FirstStartReadsTheDefaults) {
  const Settings settings = store.read();
  EXPECT_TRUE(settings.mainDecodeInSameFolder);
  EXPECT_EQ(settings.mainDecodePath, defaultOutputFolder());
  // Keep the source's format and level, encode at LAME's own quality.
  EXPECT_FALSE(settings.wavDecodeToCD);
  EXPECT_FALSE(settings.wavNormalize);
  EXPECT_EQ(settings.wavNormalizeValue, 100);
  EXPECT_EQ(settings.mp3PresetType, 0);
  EXPECT_EQ(settings.mp3SamplingFreq, 7);  // 44100 Hz
  EXPECT_EQ(settings.mp3ChannelMode, 100);
  EXPECT_EQ(settings.mp3Encoderquality, 3);
  EXPECT_EQ(settings.mp3BitRateQuality, 9);  // 128 kbit/s
  EXPECT_TRUE(notices.empty());
}

TEST_F(SettingsStoreTest, QuitAfterFirstStartWritesEverySettingAsTheHiveFileShows) {
  createSettingsKey();
  Settings settings = store.read();
  settings.mainDecodePath.clear();
  EXPECT_TRUE(store.write(settings).empty());
  // The hive file keeps values in name order, whatever order they were written in.
  std::vector<std::string> lines = settingsLinesInHive(hivePath);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "\"loudnessNormalize\"=\"False\"", "\"loudnessTarget\"=\"-16\"",
                       "\"mainDecodeInSameFolder\"=\"True\"", "\"mainDecodePath\"=\"\"",
                       "\"mp3BitRateQuality\"=\"9\"", "\"mp3ChannelMode\"=\"100\"",
                       "\"mp3Encoderquality\"=\"3\"", "\"mp3PresetType\"=\"0\"",
                       "\"mp3ReplayGain\"=\"off\"", "\"mp3SamplingFreq\"=\"7\"",
                       "\"wavDecodeToCD\"=\"False\"", "\"wavNormalize\"=\"False\"",
                       "\"wavNormalizeValue\"=\"100\""}));
}

TEST_F(SettingsStoreTest, StoredEmptyFolderReadsBackEmptyNotAsTheDefault) {
  createSettingsKey();
  registry.setValue(settingsKeyPath, "mainDecodePath", "");
  EXPECT_EQ(store.read().mainDecodePath, "");
}

struct StoredTextCase {
  std::string name;
  std::string stored;
  std::string writtenBack;
};

TEST_F(SettingsStoreTest, ConvertsStoredTextsAndWritesThemBackInTheirOwnForm) {
  createSettingsKey();
  const StoredTextCase cases[] = {
      {"wavNormalize", "1", "True"},
      {"wavDecodeToCD", "false", "False"},
      {"wavNormalize", "FALSE", "False"},
      {"mp3SamplingFreq", "12.5", "12"},
      {"mp3ChannelMode", "-3", "-3"},
      {"wavNormalizeValue", "13.5", "14"},
      {"mainDecodePath", "/srv/out dir/", "/srv/out dir/"},
      // Texts that are no value of their type count as missing.
      {"mp3BitRateQuality", "loud", "9"},
      {"mp3PresetType", "40000", "0"},
      {"mainDecodeInSameFolder", "yes", "True"},
      // The loudness settings: a target outside its range is the nearer end,
      // a ReplayGain choice is kept in lower case, and one that names none
      // is "off".
      {"loudnessNormalize", "1", "True"},
      {"loudnessTarget", "-40", "-31"},
      {"loudnessTarget", "0", "-5"},
      {"loudnessTarget", "-20.5", "-20"},
      {"loudnessTarget", "soft", "-16"},
      {"mp3ReplayGain", "Album", "album"},
      {"mp3ReplayGain", "track", "track"},
      {"mp3ReplayGain", "loud", "off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + "=" + c.stored);
    registry.setValue(settingsKeyPath, c.name, c.stored);
    EXPECT_TRUE(store.write(store.read()).empty());
    EXPECT_EQ(registry.readValue(settingsKeyPath, c.name, "<missing>"), c.writtenBack);
  }
}

TEST_F(SettingsStoreTest, HandEditedHiveIsRead) {
  std::ofstream(hivePath) << "Windows Registry Editor Version 5.00\n\n"
                          << "[" << settingsKeyPath << "]\n"
                          << "\"mainDecodeInSameFolder\"=\"False\"\n"
                          << "\"mainDecodePath\"=\"/home/me/Converted\"\n"
                          << "\"mp3BitRateQuality\"=\"-9\"\n";
  const Settings settings = store.read();
  EXPECT_FALSE(settings.mainDecodeInSameFolder);
  EXPECT_EQ(settings.mainDecodePath, "/home/me/Converted");
  EXPECT_EQ(settings.mp3BitRateQuality, -9);
  EXPECT_EQ(settings.mp3ChannelMode, 100);
}

TEST_F(SettingsStoreTest, WritingWithoutTheKeyStoresNothing) {
  EXPECT_EQ(store.write(Settings{}).size(), settingCount) << "nothing was stored";
  EXPECT_TRUE(settingsLinesInHive(hivePath).empty());
}

// Linux paths reach 4096 bytes; a folder longer than the registry module's
// 514-byte buffer must come back as it was stored, not as missing (which
// would let the next quit store the default over it).
TEST_F(SettingsStoreTest, AnOutputFolderOfAnyLengthSurvivesTheNextStart) {
  createSettingsKey();
  for (const std::size_t length : {600, 4096}) {
    SCOPED_TRACE(length);
    const std::string folder = "/" + std::string(length - 1, 'f');
    Settings settings = store.read();
    settings.mainDecodePath = folder;
    EXPECT_TRUE(store.write(settings).empty());

    SettingsStore nextStart(registry);
    const Settings read = nextStart.read();
    EXPECT_EQ(read.mainDecodePath, folder);
    EXPECT_TRUE(nextStart.write(read).empty());
    EXPECT_EQ(SettingsStore(registry).read().mainDecodePath, folder);
  }
}

// Two copies of the program run at once; each stores only what it changed,
// on the hive as it is when it stores, so neither sets back the other's
// change.
TEST_F(SettingsStoreTest, TwoRunsInterleavedKeepBothChanges) {
  createSettingsKey();
  registry.setValue(settingsKeyPath, "mp3PresetType", "2");
  registry.setValue(settingsKeyPath, "mp3BitRateQuality", "5");
  const auto otherBackend = registry::openHiveFile(hivePath);
  const registry::KestraRegistry otherRegistry(*otherBackend, nullptr);
  SettingsStore other(otherRegistry);

  Settings mine = store.read();
  Settings theirs = other.read();
  mine.mp3PresetType = 7;
  theirs.mp3BitRateQuality = 11;
  EXPECT_TRUE(store.write(mine).empty());
  EXPECT_TRUE(other.write(theirs).empty());

  const Settings after = SettingsStore(registry).read();
  EXPECT_EQ(after.mp3PresetType, 7);
  EXPECT_EQ(after.mp3BitRateQuality, 11);
}

// The registry's writes report nothing; the store reads each value back and
// names the ones the hive did not take, which keeps its old values.
TEST_F(SettingsStoreTest, AStoreTheHiveDidNotTakeIsReported) {
  createSettingsKey();
  ASSERT_TRUE(SettingsStore(registry).write(Settings{}).empty());
  registry.setValue(settingsKeyPath, "mp3PresetType", "2");
  Settings settings = store.read();
  settings.mp3PresetType = 7;
  settings.wavNormalizeValue = 55;

  struct Case {
    const char* name;
    bool needsNonRoot;
  };
  for (const Case c : {Case{"read-only folder", true}, Case{"full disk", false}}) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes anywhere
    std::vector<std::string> notStored;
    if (c.needsNonRoot) {
      std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
      notStored = store.write(settings);
      std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    } else {
      const testing::FileSizeLimit full(16);
      notStored = store.write(settings);
    }
    EXPECT_EQ(notStored, (std::vector<std::string>{"wavNormalizeValue", "mp3PresetType"}));
    EXPECT_EQ(registry.readValue(settingsKeyPath, "mp3PresetType", "<missing>"), "2");
  }
}

}  // namespace
}  // namespace tonvale
