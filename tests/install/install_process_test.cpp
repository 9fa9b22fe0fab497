// The built program run as a process, with its hive named by TONVALE_REGISTRY.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/filemanager/file_manager_entries.h"
#include "tests/install/installer_hive.h"
#include "tests/support/child_process.h"

namespace tonvale::testing {
namespace {

// The user's folders point into the hive's temporary folder, so that the
// file-manager entries of whoever runs the tests stay untouched.
int runProgram(const std::string& hivePath, const std::vector<std::string>& arguments) {
  const std::string home = std::filesystem::path(hivePath).parent_path().string() + "/home";
  return runProcess(INSTALL_PROGRAM, arguments,
                    {"TONVALE_REGISTRY=" + hivePath, "HOME=" + home,
                     "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CONFIG_DIRS=" + home + "/etc-xdg"})
      .status;
}

TEST(InstallProgram, UninstallRemovesTheRegistration) {
  InstallerHive hive;
  hive.createListKey();
  hive.storeEntry(1, "mp3file");
  hive.attachHandler("mp3file", install::handlerClassId);

  EXPECT_EQ(runProgram(hive.path, {"-u"}), 0);

  EXPECT_EQ(hive.entry(1), "Error");
  EXPECT_EQ(hive.handlerOf("mp3file"), "Error");
}

TEST(InstallProgram, UninstallRemovesTheFileManagerEntries) {
  InstallerHive hive;
  const std::string home = hive.folder.file("home");
  const install::filemanager::EntryFolders folders{
      home + "/.local/share", home + "/.config", {hive.folder.file("home/etc-xdg")}};
  const install::filemanager::EntryReport installed = install::filemanager::installEntries(
      {folders, "/usr/bin/kestra", true}, install::filemanager::runTool);
  ASSERT_TRUE(installed.problems.empty());
  ASSERT_TRUE(std::filesystem::exists(home + "/.config/Thunar/uca.xml"));

  EXPECT_EQ(runProgram(hive.path, {"-u"}), 0);

  for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().string();
    const bool rebuiltDatabase =
        name.find("/.local/share/mime/") != std::string::npos || name.ends_with("/mimeinfo.cache");
    EXPECT_TRUE(rebuiltDatabase) << name << " is left after -u";
  }
}

TEST(InstallProgram, WithoutSwitchLeavesTheHiveAlone) {
  InstallerHive hive;
  hive.createListKey();
  hive.storeEntry(1, "mp3file");
  const InstallerHive::Snapshot before = hive.snapshot();

  EXPECT_EQ(runProgram(hive.path, {}), 0);
  EXPECT_EQ(runProgram(hive.path, {"-x"}), 0);

  EXPECT_EQ(hive.snapshot(), before);
  const std::string untouched = hive.folder.file("never-created.reg");
  EXPECT_EQ(runProgram(untouched, {}), 0);
  EXPECT_FALSE(std::filesystem::exists(untouched));
}

}  // namespace
}  // namespace tonvale::testing
