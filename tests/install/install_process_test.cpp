// The built program run as a process, with its hive named by TONVALE_REGISTRY.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/installer_hive.h"
#include "tests/support/child_process.h"

namespace tonvale::testing {
namespace {

int runProgram(const std::string& hivePath, const std::vector<std::string>& arguments) {
  return runProcess(INSTALL_PROGRAM, arguments, {"TONVALE_REGISTRY=" + hivePath}).status;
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
