// The order of the installer's work: registry, then the file managers'
// entries (the follow-up), then one confirmation or what failed, then the
// how-to window; and the exit status that says whether all of it was
// written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/handler_registration.h"
#include "install/installer_run.h"
#include "tests/install/recording_installer_desktop.h"
#include "tests/registry/registry_sandbox.h"

namespace tonvale::testing {
namespace {

using Strings = std::vector<std::string>;

struct FollowUpCase {
  const char* name;
  const char* commandText;
  Strings problems;  // what the follow-up could not write
  Strings boxes;     // the texts shown, in order
  int exitStatus;
};

const FollowUpCase followUpCases[] = {
    {"all written", "-i", {}, {install::confirmationText}, 0},
    {"an entry failed",
     "-i",
     {"Error 75: uca.xml: not well-formed", "Error 70: x is read-only"},
     {"Error 75: uca.xml: not well-formed\nError 70: x is read-only"},
     1},
    {"uninstall, all removed", "-u", {}, {}, 0},
    {"uninstall, an entry stayed", "-u", {"Error 70: x is read-only"}, {}, 1},
};

TEST(InstallerRun, ConfirmsOnlyOnceEverythingIsWritten) {
  for (const FollowUpCase& run : followUpCases) {
    const std::unique_ptr<registry::RegistrySandbox> sandbox = registry::makeRegistrySandbox();
    RecordingInstallerDesktop desktop;
    std::size_t boxesBeforeFollowUp = 99;
    const int status = install::runInstaller(
        run.commandText, [&] { return sandbox->openAnother(); }, desktop,
        [&](install::InstallerSwitch) {
          boxesBeforeFollowUp = desktop.messages.size();
          return run.problems;
        });

    EXPECT_EQ(boxesBeforeFollowUp, 0U) << run.name;
    Strings shown;
    for (const auto& [text, caption] : desktop.messages) {
      shown.push_back(text);
      EXPECT_EQ(caption, "installProject") << run.name;
    }
    EXPECT_EQ(shown, run.boxes) << run.name;
    EXPECT_EQ(status, run.exitStatus) << run.name;
    EXPECT_EQ(desktop.howToWindowsShown, std::string(run.commandText) == "-i" ? 1 : 0) << run.name;
  }
}

// A registry that cannot be written is said so (as before), and ends the
// run with a failure, beside what the follow-up could not write.
TEST(InstallerRun, AnUnwritableRegistryFailsTheRun) {
  const std::unique_ptr<registry::RegistrySandbox> sandbox =
      registry::makeUnwritableRegistrySandbox();
  RecordingInstallerDesktop desktop;
  const int status = install::runInstaller(
      "-i", [&] { return sandbox->openAnother(); }, desktop,
      [](install::InstallerSwitch) { return Strings{"Error 75: uca.xml"}; });
  ASSERT_EQ(desktop.messages.size(), 2U);
  EXPECT_EQ(desktop.messages[0].first, install::registrationFailedText);
  EXPECT_EQ(desktop.messages[1].first, "Error 75: uca.xml");
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace tonvale::testing
