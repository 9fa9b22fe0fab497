// The built program run as a process, with its hive named by TONVALE_REGISTRY.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "install/filemanager/converter_entry.h"
#include "install/filemanager/file_manager_entries.h"
#include "tests/install/installer_hive.h"
#include "tests/install/user_home.h"
#include "tests/registry/hive_sandbox.h"
#include "tests/support/child_process.h"

namespace tonvale::testing {
namespace {

// The user's folders point into the hive's temporary folder, so that the
// file-manager entries of whoever runs the tests stay untouched.
std::vector<std::string> isolatedEnvironment(const std::string& hivePath) {
  const std::string home = std::filesystem::path(hivePath).parent_path().string() + "/home";
  return {"TONVALE_REGISTRY=" + hivePath,
          "HOME=" + home,
          "XDG_DATA_HOME=",
          "XDG_CONFIG_HOME=",
          "XDG_CONFIG_DIRS=" + home + "/etc-xdg",
          "XDG_DATA_DIRS=" + home + "/usr-share"};
}

// The installer's view of a hive file, and where the file and its folder
// are, for the program to be pointed at.
class ProgramHive : public InstallerHive {
 public:
  ProgramHive() : ProgramHive(new registry::HiveSandbox) {}

  const std::string path;
  const TemporaryFolder& folder;

 private:
  explicit ProgramHive(registry::HiveSandbox* files)
      : InstallerHive(std::unique_ptr<registry::RegistrySandbox>(files)),
        path(files->hivePath()),
        folder(files->folder()) {}
};

int runProgram(const std::string& hivePath, const std::vector<std::string>& arguments) {
  return runProcess(INSTALL_PROGRAM, arguments, isolatedEnvironment(hivePath)).status;
}

// One window the program showed, and what `look` found at that moment.
struct Shown {
  std::string window;  // "box <caption>: <text>" or "window Setup"
  bool looked = false;
};

// Runs the program as a person would meet it, with the switch that makes it
// stop at each message box and window (see StoppingInstallerDesktop):
// `look` runs while the window is up, then the window is answered or closed
// by continuing the program.
std::vector<Shown> runAnswering(const std::string& hivePath, const std::string& option,
                                const std::function<bool()>& look, int& status) {
  std::vector<Shown> shown;
  std::size_t read = 0;
  std::vector<std::string> environment = isolatedEnvironment(hivePath);
  environment.push_back("TONVALE_INSTALL_STOP_AT_WINDOWS=1");
  status = runProcess(INSTALL_PROGRAM, {option}, environment,
                      [&](const std::string& errors, int processId) {
                        for (std::size_t end; (end = errors.find('\n', read)) != std::string::npos;
                             read = end + 1) {
                          const std::string line = errors.substr(read, end - read);
                          if (!line.starts_with("install: ")) continue;
                          int stopped = 0;  // until it has stopped itself
                          ::waitpid(processId, &stopped, WUNTRACED);
                          shown.push_back({line.substr(9), look()});
                          ::kill(processId, SIGCONT);
                        }
                      })
               .status;
  return shown;
}

TEST(InstallProgram, UninstallRemovesTheRegistration) {
  ProgramHive hive;
  hive.createListKey();
  hive.storeEntry(1, "mp3file");
  hive.attachHandler("mp3file", install::handlerClassId);

  EXPECT_EQ(runProgram(hive.path, {"-u"}), 0);

  EXPECT_EQ(hive.entry(1), "Error");
  EXPECT_EQ(hive.handlerOf("mp3file"), "Error");
}

TEST(InstallProgram, UninstallRemovesTheFileManagerEntries) {
  ProgramHive hive;
  const std::string home = hive.folder.file("home");
  const install::filemanager::EntryFolders folders{
      home + "/.local/share", home + "/.config", {hive.folder.file("home/etc-xdg")}, {}};
  const install::filemanager::EntryReport installed = install::filemanager::installEntries(
      {folders, "/usr/bin/kestra", true, false}, install::filemanager::runTool);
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
  ProgramHive hive;
  hive.createListKey();
  hive.storeEntry(1, "mp3file");
  const std::unique_ptr<registry::RegistrySandbox::WriteWatch> writes = hive.watchWrites();

  EXPECT_EQ(runProgram(hive.path, {}), 0);
  EXPECT_EQ(runProgram(hive.path, {"-x"}), 0);

  EXPECT_FALSE(writes->sawWrites());
  const std::string untouched = hive.folder.file("never-created.reg");
  EXPECT_EQ(runProgram(untouched, {}), 0);
  EXPECT_FALSE(std::filesystem::exists(untouched));
}

// Whether each file manager's entry is in place in the home (the forms
// that do not depend on what is installed on this machine).
bool entriesInPlace(const std::string& home) {
  for (const char* file : {"/.local/share/kio/servicemenus/tonvale-convert.desktop",
                           "/.local/share/nemo/actions/tonvale-convert.nemo_action",
                           "/.local/share/applications/org.tonvale.Converter.desktop",
                           "/.local/share/mime/packages/tonvale-convert-mp1.xml"}) {
    if (!std::filesystem::exists(home + file)) return false;
  }
  const std::string actions = UserHome::read(home + "/.config/Thunar/uca.xml");
  return actions.find(install::filemanager::thunarUniqueId) != std::string::npos;
}

// The confirmation appears once the registry and every entry are written;
// then the how-to window; the run ends with 0.
TEST(InstallProgram, ConfirmsOnceEverythingIsInPlace) {
  ProgramHive hive;
  const std::string home = hive.folder.file("home");
  int status = -1;
  const std::vector<Shown> shown = runAnswering(
      hive.path, "-i", [&] { return entriesInPlace(home); }, status);

  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].window, "box installProject: " + std::string(install::confirmationText));
  EXPECT_TRUE(shown[0].looked) << "the confirmation came before the entries were written";
  EXPECT_EQ(shown[1].window, "window Setup");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(hive.handlerOf(install::productFileClass), install::handlerClassId);
}

// A malformed actions file of Thunar's is left as it is, the box says what
// failed instead of confirming, and the run ends with a failure.
TEST(InstallProgram, AMalformedThunarFileFailsTheRun) {
  ProgramHive hive;
  const std::string actions = hive.folder.file("home/.config/Thunar/uca.xml");
  UserHome::write(actions, "<actions><action>\n");
  int status = -1;
  const std::vector<Shown> shown = runAnswering(
      hive.path, "-i", [] { return true; }, status);

  ASSERT_EQ(shown.size(), 2U);
  EXPECT_TRUE(shown[0].window.starts_with("box installProject: Error 75: " + actions))
      << shown[0].window;
  EXPECT_NE(shown[0].window.find("not well-formed XML"), std::string::npos);
  EXPECT_EQ(shown[1].window, "window Setup");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(UserHome::read(actions), "<actions><action>\n");
}

}  // namespace
}  // namespace tonvale::testing
