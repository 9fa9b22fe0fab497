// The entries of every file manager, written into a user's home in a
// temporary folder, read back as the file managers read them, and the
// commands they hold run as the file managers run them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_context.h"
#include "install/filemanager/file_manager_entries.h"
#include "install/filemanager/xml_scan.h"
#include "tests/install/user_home.h"

namespace tonvale::testing {
namespace {

namespace fm = install::filemanager;
using Strings = std::vector<std::string>;

// Stands in for the converter: writes each argument it got on a line of its
// own into "<its path>.args".
std::string makeRecorder(const UserHome& user) {
  const std::string path = user.folder.file("Ann's tools") + "/kestra";
  UserHome::write(path,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                  "mv \"$0.tmp\" \"$0.args\"\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// The arguments the recorder got, waiting for a program that started it
// without waiting itself.
Strings recordedArguments(const std::string& recorder) {
  const std::string args = recorder + ".args";
  for (int i = 0; i < 100 && !std::filesystem::exists(args); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Strings lines;
  std::string text = UserHome::read(args);
  std::filesystem::remove(args);
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

fm::EntryContext contextFor(const std::string& kestra) {
  return {fm::entryFoldersFromEnvironment(), kestra, true};
}

bool toolExists(const std::string& name) {
  return fm::runTool({"sh", "-c", "command -v " + name + " >/dev/null"});
}

const char* const thunarFile = ".config/Thunar/uca.xml";

struct ExpectedEntry {
  const char* file;  // under the home
  bool executable;
  const char* group;  // for key files; empty for other files
  const char* key;
  const char* value;
};

const ExpectedEntry expectedEntries[] = {
    {".local/share/nautilus/scripts/Convert to ....", true, "", "", ""},
    {".local/share/nautilus-python/extensions/tonvale-convert.py", false, "", "", ""},
    {".local/share/kio/servicemenus/tonvale-convert.desktop", true, "Desktop Entry", "MimeType",
     "audio/mpeg;audio/mp2;audio/x-mp2;video/mpeg;audio/x-wav;audio/wav;audio/vnd.wave;"},
    {".local/share/kio/servicemenus/tonvale-convert.desktop", true, "Desktop Action tonvaleConvert",
     "Name", "Convert to ...."},
    {".local/share/kservices5/ServiceMenus/tonvale-convert.desktop", false, "Desktop Entry",
     "ServiceTypes", "KonqPopupMenu/Plugin"},
    {".local/share/nemo/actions/tonvale-convert.nemo_action", false, "Nemo Action", "Extensions",
     "mp3;mp2;mp1;mpg;wav;"},
    {".local/share/nemo/actions/tonvale-convert.nemo_action", false, "Nemo Action", "Selection",
     "notnone"},
    {".config/caja/scripts/Convert to ....", true, "", "", ""},
    {".local/share/file-manager/actions/tonvale-convert.desktop", false, "X-Action-Profile convert",
     "Basenames", "*.mp3;*.mp2;*.mp1;*.mpg;*.wav;"},
    {".local/share/applications/net.tonvale.Kestra.desktop", false, "Desktop Entry", "Type",
     "Application"},
    {".local/share/mime/packages/tonvale-convert-mp1.xml", false, "", "", ""},
};

TEST(FileManagerEntries, InstallWritesEveryEntry) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);

  const fm::EntryReport report = fm::installEntries(contextFor(kestra), fm::runTool);

  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.notes, Strings{fm::thunarRestartNote});
  for (const ExpectedEntry& entry : expectedEntries) {
    const std::string path = user.path(entry.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << entry.file;
    EXPECT_EQ(UserHome::executable(path), entry.executable) << entry.file;
    if (*entry.group != '\0') {
      EXPECT_EQ(parseKeyFile(UserHome::read(path))[entry.group][entry.key], entry.value)
          << entry.file;
    }
  }
  EXPECT_TRUE(fm::scanXml(UserHome::read(user.path(expectedEntries[10].file))).root);
  const std::string actions = UserHome::read(user.path(thunarFile));
  const fm::XmlScan scan = fm::scanXml(actions);
  ASSERT_TRUE(scan.root) << scan.problem;
  EXPECT_NE(actions.find(fm::thunarUniqueId), std::string::npos);
  if (toolExists("python3")) {
    EXPECT_TRUE(fm::runTool({"python3", "-c", "import ast,sys; ast.parse(open(sys.argv[1]).read())",
                             user.path(expectedEntries[1].file)}));
  }
}

TEST(FileManagerEntries, ApplicationEntryIsValid) {
  const UserHome user;
  (void)fm::installEntries(contextFor(makeRecorder(user)), fm::runTool);
  ASSERT_TRUE(toolExists("desktop-file-validate")) << "scripts/install-deps.sh installs it";
  EXPECT_TRUE(fm::runTool({"desktop-file-validate",
                           user.path(".local/share/applications/net.tonvale.Kestra.desktop")}));
}

TEST(FileManagerEntries, MakesMp1FilesMpegAudio) {
  const UserHome user;
  (void)fm::installEntries(contextFor(makeRecorder(user)), fm::runTool);
  ASSERT_TRUE(toolExists("gio"));
  const std::string fixture =
      std::string(std::getenv("TONVALE_SOURCE_DIR")) + "/tests/fixtures/silence-10-frames.mp1";
  const std::string result = user.folder.file("type");
  ASSERT_TRUE(fm::runTool(
      {"sh", "-c", "gio info -a standard::content-type \"$1\" > \"$2\"", "sh", fixture, result}));
  EXPECT_NE(UserHome::read(result).find("standard::content-type: audio/mpeg"), std::string::npos)
      << UserHome::read(result);
}

// Every entry hands each selected file over as one argument, blanks,
// quotes and non-Latin letters intact, to the converter's absolute path.
TEST(FileManagerEntries, EveryFileReachesTheConverterAsOneArgument) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  (void)fm::installEntries(contextFor(kestra), fm::runTool);
  const Strings files{user.folder.file("My Music") + "/a b.mp3",
                      user.folder.file("My Music") + "/Ünïcödé 'x' 歌.wav"};

  for (const char* script :
       {".local/share/nautilus/scripts/Convert to ....", ".config/caja/scripts/Convert to ...."}) {
    const std::string variable = std::string(script).starts_with(".config/caja")
                                     ? "CAJA_SCRIPT_SELECTED_FILE_PATHS"
                                     : "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS";
    ::setenv(variable.c_str(), (files[0] + "\n" + files[1] + "\n").c_str(), 1);
    EXPECT_TRUE(fm::runTool({user.path(script)}));
    ::unsetenv(variable.c_str());
    EXPECT_EQ(recordedArguments(kestra), files) << script;
  }

  // Thunar puts each path, shell-quoted, in place of %F and runs the command
  // through /bin/sh -c.
  std::string command = UserHome::read(user.path(thunarFile));
  command = command.substr(command.rfind("<command>") + 9);
  command = command.substr(0, command.find("</command>"));
  std::string decoded;
  for (std::size_t i = 0; i < command.size();) {
    if (command.compare(i, 6, "&apos;") == 0) {
      decoded += '\'';
      i += 6;
    } else {
      decoded += command[i++];
    }
  }
  std::string quoted;
  for (const std::string& file : files) {
    quoted += " '";
    for (const char c : file) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
  }
  decoded.replace(decoded.find(" %F"), 3, quoted);
  EXPECT_TRUE(fm::runTool({"/bin/sh", "-c", decoded}));
  EXPECT_EQ(recordedArguments(kestra), files) << decoded;

  ASSERT_TRUE(toolExists("gio"));
  EXPECT_TRUE(fm::runTool({"gio", "launch",
                           user.path(".local/share/applications/net.tonvale.Kestra.desktop"),
                           files[0], files[1]}));
  EXPECT_EQ(recordedArguments(kestra), files);
}

const char* const userActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<name>Mine</name>\n"
    "\t<unique-id>1700000000000000-1</unique-id>\n\t<command>true %F</command>\n</action>\n"
    "</actions>\n";

TEST(FileManagerEntries, InstallTwiceGivesOneAndRemoveLeavesTheHomeAsItWas) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  UserHome::write(user.path(thunarFile), userActions);
  UserHome::write(user.path(".config/caja/scripts/Convert to ...."),
                  "#!/bin/sh\n# someone else's\n");
  UserHome::write(user.path(".local/share/nemo/actions/other.nemo_action"), "[Nemo Action]\n");
  const auto before = user.files();

  (void)fm::installEntries(contextFor(kestra), fm::runTool);
  const auto once = user.files();
  const fm::EntryReport second = fm::installEntries(contextFor(kestra), fm::runTool);
  EXPECT_EQ(user.files(), once);
  EXPECT_TRUE(second.problems.empty());
  EXPECT_EQ(UserHome::read(user.path(".config/caja/scripts/Convert to ....")),
            "#!/bin/sh\n# someone else's\n");

  const fm::EntryReport removal = fm::removeEntries(fm::entryFoldersFromEnvironment(), fm::runTool);
  EXPECT_TRUE(removal.problems.empty());
  EXPECT_EQ(removal.notes, Strings{fm::thunarRestartNote});
  EXPECT_EQ(user.files(), before);  // uca.xml byte for byte included
}

TEST(FileManagerEntries, WithoutActionsOfTheirOwnTheUserStartsFromTheSystemCopy) {
  const UserHome user;
  const std::string system = "<actions>\n<action><name>System</name></action>\n</actions>\n";
  UserHome::write(user.systemConfig + "/Thunar/uca.xml", system);

  (void)fm::installEntries(contextFor(makeRecorder(user)), fm::runTool);
  const std::string actions = UserHome::read(user.path(thunarFile));
  EXPECT_TRUE(actions.starts_with("<actions>\n<action><name>System</name></action>\n<action>"));

  (void)fm::removeEntries(fm::entryFoldersFromEnvironment(), fm::runTool);
  EXPECT_FALSE(std::filesystem::exists(user.path(thunarFile)));
}

TEST(FileManagerEntries, ABrokenActionsFileIsLeftAloneAndReported) {
  const UserHome user;
  UserHome::write(user.path(thunarFile), "<actions><action>\n");

  const fm::EntryReport report = fm::installEntries(contextFor(makeRecorder(user)), fm::runTool);

  ASSERT_EQ(report.problems.size(), 1U);
  EXPECT_NE(report.problems[0].find("not well-formed XML (line 2"), std::string::npos)
      << report.problems[0];
  EXPECT_EQ(UserHome::read(user.path(thunarFile)), "<actions><action>\n");
  EXPECT_TRUE(std::filesystem::exists(user.path(expectedEntries[0].file)));  // the others go on
}

}  // namespace
}  // namespace tonvale::testing
