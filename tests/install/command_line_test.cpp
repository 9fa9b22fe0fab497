/*
 * Checks how the installer turns its command text into a switch and what a run then does. One
 * table of command texts drives two parameterized tests: one compares switchFromCommandText with
 * the expected switch, the other runs runInstaller against a registry sandbox and a recording
 * desktop and counts registry opens, messages and how-to windows. A separate test checks how argv
 * becomes the command text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "install/installer_run.h"
#include "tests/install/recording_installer_desktop.h"
#include "tests/registry/registry_sandbox.h"

namespace tonvale::testing {
namespace {

using install::InstallerSwitch;

struct CommandCase {
  const char* name;
  const char* commandText;
  InstallerSwitch expected;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << '"' << c.commandText << '"';
}

// Only the whole text "-i" or "-u", in either letter case, picks a switch; a blank on either side,
// an extra word, a slash, both letters or a bare dash all give none.
const CommandCase commandCases[] = {
    {"Nothing", "", InstallerSwitch::none},
    {"UnknownSwitch", "-x", InstallerSwitch::none},
    {"Install", "-i", InstallerSwitch::install},
    {"InstallUpperCase", "-I", InstallerSwitch::install},
    {"Uninstall", "-u", InstallerSwitch::uninstall},
    {"UninstallUpperCase", "-U", InstallerSwitch::uninstall},
    {"InstallWithMore", "-i x", InstallerSwitch::none},
    {"InstallWithTrailingBlank", "-i ", InstallerSwitch::none},
    {"InstallWithLeadingBlank", " -i", InstallerSwitch::none},
    {"SlashSwitch", "/i", InstallerSwitch::none},
    {"BothLetters", "-iu", InstallerSwitch::none},
    {"DashAlone", "-", InstallerSwitch::none},
};

class CommandText : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandText, OnlyTheWholeSwitchCounts) {
  EXPECT_EQ(install::switchFromCommandText(GetParam().commandText), GetParam().expected);
}

// What the program does on each command text: registry opened, message
// boxes and how-to windows shown.
TEST_P(CommandText, RunDoesOnlyWhatTheSwitchAsks) {
  const std::unique_ptr<registry::RegistrySandbox> sandbox = registry::makeRegistrySandbox();
  RecordingInstallerDesktop desktop;
  // Counts calls to the opener lambda, so a run that never needs the registry can be told apart
  // from one that opens it once.
  int registryOpened = 0;
  install::runInstaller(
      GetParam().commandText,
      [&] {
        ++registryOpened;
        return sandbox->openAnother();
      },
      desktop);

  const InstallerSwitch chosen = GetParam().expected;
  EXPECT_EQ(registryOpened, chosen == InstallerSwitch::none ? 0 : 1);
  EXPECT_EQ(desktop.howToWindowsShown, chosen == InstallerSwitch::install ? 1 : 0);
  // Only "-i" confirms; on a fresh hive it always has something to write.
  EXPECT_EQ(desktop.messages.size(), chosen == InstallerSwitch::install ? 1u : 0u);
  // With no switch, the sandbox must show no change at all, beyond the opener not being called.
  if (chosen == InstallerSwitch::none) {
    EXPECT_TRUE(sandbox->untouched());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CommandText, ::testing::ValuesIn(commandCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
  // Argument zero is dropped and the rest are joined with one blank each, so an empty argument
  // leaves a leading blank: {"install", "", "-u"} gives " -u", which the table above maps to no
  // switch.
  for (const auto& c : cases)
    EXPECT_EQ(install::commandTextFromArguments(static_cast<int>(c.argv.size()), c.argv.data()),
              c.expected);
}

}  // namespace
}  // namespace tonvale::testing
