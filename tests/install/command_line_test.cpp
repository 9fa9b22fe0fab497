#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/installer_run.h"
#include "registry/hive_file_backend.h"
#include "tests/install/recording_installer_desktop.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::testing {
namespace {

using install::InstallerSwitch;

struct CommandCase {
  const char* commandText;
  InstallerSwitch expected;
};

const CommandCase commandCases[] = {
    {"", InstallerSwitch::none},        {"-x", InstallerSwitch::none},
    {"-i", InstallerSwitch::install},   {"-I", InstallerSwitch::install},
    {"-u", InstallerSwitch::uninstall}, {"-U", InstallerSwitch::uninstall},
    {"-i x", InstallerSwitch::none},    {"-i ", InstallerSwitch::none},
    {" -i", InstallerSwitch::none},     {"/i", InstallerSwitch::none},
    {"-iu", InstallerSwitch::none},     {"-", InstallerSwitch::none},
};

class CommandText : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandText, OnlyTheWholeSwitchCounts) {
  EXPECT_EQ(install::switchFromCommandText(GetParam().commandText), GetParam().expected);
}

// What the program does on each command text: registry opened, message
// boxes and how-to windows shown.
TEST_P(CommandText, RunDoesOnlyWhatTheSwitchAsks) {
  TemporaryFolder folder;
  const std::string hivePath = folder.file("registry.reg");
  RecordingInstallerDesktop desktop;
  int registryOpened = 0;
  install::runInstaller(
      GetParam().commandText,
      [&] {
        ++registryOpened;
        return registry::openHiveFile(hivePath);
      },
      desktop);

  const InstallerSwitch chosen = GetParam().expected;
  EXPECT_EQ(registryOpened, chosen == InstallerSwitch::none ? 0 : 1);
  EXPECT_EQ(desktop.howToWindowsShown, chosen == InstallerSwitch::install ? 1 : 0);
  // Only "-i" confirms; on a fresh hive it always has something to write.
  EXPECT_EQ(desktop.messages.size(), chosen == InstallerSwitch::install ? 1u : 0u);
  if (chosen == InstallerSwitch::none) EXPECT_FALSE(std::filesystem::exists(hivePath));
}

INSTANTIATE_TEST_SUITE_P(Table, CommandText, ::testing::ValuesIn(commandCases));

TEST(CommandTextFromArguments, JoinsTheArgumentsAfterTheProgramName) {
  const struct {
    std::vector<const char*> argv;
    std::string expected;
  } cases[] = {
      {{"install"}, ""},
      {{"install", "-i"}, "-i"},
      {{"install", "-i", "x"}, "-i x"},
      {{"install", "", "-u"}, " -u"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(install::commandTextFromArguments(static_cast<int>(c.argv.size()), c.argv.data()),
              c.expected);
}

}  // namespace
}  // namespace tonvale::testing
