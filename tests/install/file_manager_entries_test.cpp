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

#include "install/filemanager/attach_entries.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/entry_context.h"
#include "install/filemanager/entry_files.h"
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

// With both optional parts (python3-nautilus, caja-actions), or without.
fm::EntryContext contextFor(const std::string& kestra, bool optionalParts = true) {
  return {fm::entryFoldersFromEnvironment(), kestra, optionalParts, optionalParts};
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

// With python3-nautilus and caja-actions: the forms that hand paths over
// whole, and no scripts.
const ExpectedEntry expectedEntries[] = {
    {".local/share/nautilus-python/extensions/tonvale-convert.py", false, "", "", ""},
    {".local/share/kio/servicemenus/tonvale-convert.desktop", true, "Desktop Entry", "MimeType",
     "audio/mpeg;audio/mp2;audio/x-mp2;video/mpeg;audio/x-wav;audio/wav;audio/vnd.wave;"
     "audio/flac;audio/x-flac;audio/x-aiff;audio/aiff;audio/x-aifc;audio/x-aiffc;audio/x-caf;"
     "audio/x-w64;audio/x-rf64;audio/ogg;audio/x-vorbis+ogg;audio/x-ogg;audio/x-opus+ogg;"},
    {".local/share/kio/servicemenus/tonvale-convert.desktop", true, "Desktop Action tonvaleConvert",
     "Name", "Convert to ...."},
    {".local/share/kservices5/ServiceMenus/tonvale-convert.desktop", false, "Desktop Entry",
     "ServiceTypes", "KonqPopupMenu/Plugin"},
    {".local/share/nemo/actions/tonvale-convert.nemo_action", false, "Nemo Action", "Extensions",
     "mp3;mp2;mp1;mpg;wav;flac;aiff;aif;aifc;caf;w64;rf64;ogg;oga;opus;"},
    {".local/share/nemo/actions/tonvale-convert.nemo_action", false, "Nemo Action", "Selection",
     "notnone"},
    {".local/share/file-manager/actions/tonvale-convert.desktop", false, "X-Action-Profile convert",
     "Basenames",
     "*.mp3;*.mp2;*.mp1;*.mpg;*.wav;*.flac;*.aiff;*.aif;*.aifc;*.caf;*.w64;*.rf64;*.ogg;*.oga;"
     "*.opus;"},
    {".local/share/applications/org.tonvale.Converter.desktop", false, "Desktop Entry", "Type",
     "Application"},
    {".local/share/mime/packages/tonvale-convert-mp1.xml", false, "", "", ""},
};
const char* const nautilusScript = ".local/share/nautilus/scripts/Convert to ....";
const char* const cajaScript = ".config/caja/scripts/Convert to ....";
const char* const nautilusExtension = ".local/share/nautilus-python/extensions/tonvale-convert.py";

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
  EXPECT_TRUE(fm::scanXml(UserHome::read(user.path(expectedEntries[8].file))).root);
  const std::string actions = UserHome::read(user.path(thunarFile));
  const fm::XmlScan scan = fm::scanXml(actions);
  ASSERT_TRUE(scan.root) << scan.problem;
  EXPECT_NE(actions.find(fm::thunarUniqueId), std::string::npos);
  if (toolExists("python3")) {
    EXPECT_TRUE(fm::runTool({"python3", "-c", "import ast,sys; ast.parse(open(sys.argv[1]).read())",
                             user.path(nautilusExtension)}));
  }
  // The scripts show for every file and split a name at a line break: only
  // where the file manager has nothing better.
  EXPECT_FALSE(std::filesystem::exists(user.path(nautilusScript)));
  EXPECT_FALSE(std::filesystem::exists(user.path(cajaScript)));
}

// Without python3-nautilus and caja-actions the scripts stand in, and a
// second run with them installed replaces the scripts (one entry each).
TEST(FileManagerEntries, ScriptsOnlyWhereNothingBetterIsInstalled) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);

  EXPECT_TRUE(fm::installEntries(contextFor(kestra, false), fm::runTool).problems.empty());
  for (const char* script : {nautilusScript, cajaScript}) {
    EXPECT_TRUE(UserHome::executable(user.path(script))) << script;
  }
  EXPECT_FALSE(std::filesystem::exists(user.path(nautilusExtension)));
  EXPECT_FALSE(std::filesystem::exists(user.path(expectedEntries[6].file)));

  EXPECT_TRUE(fm::installEntries(contextFor(kestra, true), fm::runTool).problems.empty());
  EXPECT_FALSE(std::filesystem::exists(user.path(nautilusScript)));
  EXPECT_FALSE(std::filesystem::exists(user.path(cajaScript)));
  EXPECT_TRUE(std::filesystem::exists(user.path(nautilusExtension)));
  EXPECT_TRUE(std::filesystem::exists(user.path(expectedEntries[6].file)));
}

TEST(FileManagerEntries, ApplicationEntryIsValid) {
  const UserHome user;
  (void)fm::installEntries(contextFor(makeRecorder(user)), fm::runTool);
  ASSERT_TRUE(toolExists("desktop-file-validate")) << "scripts/install-deps.sh installs it";
  EXPECT_TRUE(fm::runTool({"desktop-file-validate",
                           user.path(".local/share/applications/org.tonvale.Converter.desktop")}));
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

// The scripts' variable for their file manager.
std::string selectionVariableOf(const std::string& script) {
  return script.starts_with(".config/caja") ? "CAJA_SCRIPT_SELECTED_FILE_PATHS"
                                            : "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS";
}

// Runs a script as its file manager does: the names as arguments, relative
// to the folder shown, and the absolute paths in the variable.
bool runScript(const UserHome& user, const std::string& script, const std::string& folder,
               const Strings& names) {
  std::string paths;
  Strings command{"sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", folder, user.path(script)};
  for (const std::string& name : names) {
    paths += folder + "/" + name + "\n";
    command.push_back(name);
  }
  const std::string variable = selectionVariableOf(script);
  ::setenv(variable.c_str(), paths.c_str(), 1);
  const bool succeeded = fm::runTool(command);
  ::unsetenv(variable.c_str());
  return succeeded;
}

// Every entry hands each selected file over as one argument, blanks,
// quotes and non-Latin letters intact, to the converter's absolute path.
TEST(FileManagerEntries, EveryFileReachesTheConverterAsOneArgument) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  (void)fm::installEntries(contextFor(kestra, false), fm::runTool);
  const std::string folder = user.folder.file("My Music");
  std::filesystem::create_directories(folder);
  const Strings names{"a b.mp3", "Ünïcödé 'x' 歌.wav"};
  const Strings files{folder + "/" + names[0], folder + "/" + names[1]};

  for (const char* script : {nautilusScript, cajaScript}) {
    EXPECT_TRUE(runScript(user, script, folder, names));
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
                           user.path(".local/share/applications/org.tonvale.Converter.desktop"),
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

// A name with a line break would split in the scripts' variable: they
// convert nothing rather than a wrong file.
TEST(FileManagerEntries, ScriptsRefuseANameWithALineBreak) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  (void)fm::installEntries(contextFor(kestra, false), fm::runTool);
  const std::string folder = user.folder.file("Music");
  std::filesystem::create_directories(folder);

  for (const char* script : {nautilusScript, cajaScript}) {
    EXPECT_FALSE(runScript(user, script, folder, {"a.mp3", "b\nc.wav"})) << script;
    EXPECT_FALSE(std::filesystem::exists(kestra + ".args")) << script;
  }
}

// Nautilus's extension, run over stand-ins for Nautilus's Python API: the
// number of items it offers for the paths and, when it offers one, whether
// choosing it starts the converter with exactly those paths.
bool extensionOffers(const std::string& extension, int items, const Strings& paths) {
  Strings command{
      "python3", "-c",
      "import sys, types\n"
      "started = []\n"
      "class Item:\n"
      "    def __init__(self, **kw): self.kw = kw\n"
      "    def connect(self, signal, call, *args): self.call = (call, args)\n"
      "class Info:\n"
      "    def __init__(self, p): self.p = p\n"
      "    def get_location(self): return types.SimpleNamespace(get_path=lambda: self.p)\n"
      "repo = types.ModuleType('gi.repository')\n"
      "repo.Gio = types.SimpleNamespace(SubprocessFlags=types.SimpleNamespace(NONE=0),\n"
      "    Subprocess=types.SimpleNamespace(new=lambda a, f: started.append(a)))\n"
      "repo.GObject = types.SimpleNamespace(GObject=type('GObject', (), {}))\n"
      "repo.Nautilus = types.SimpleNamespace(\n"
      "    MenuProvider=type('MenuProvider', (), {}), MenuItem=Item)\n"
      "gi = types.ModuleType('gi'); gi.repository = repo\n"
      "sys.modules.update({'gi': gi, 'gi.repository': repo})\n"
      "space = {}\n"
      "exec(open(sys.argv[1]).read(), space)\n"
      "paths = sys.argv[3:]\n"
      "found = space['TonvaleConvertMenu']().get_file_items([Info(p) for p in paths])\n"
      "if len(found) != int(sys.argv[2]): sys.exit(1)\n"
      "for item in found: item.call[0](item, *item.call[1])\n"
      "sys.exit(0 if all(a[1:] == paths for a in started) else 2)\n",
      extension, std::to_string(items)};
  command.insert(command.end(), paths.begin(), paths.end());
  return fm::runTool(command);
}

// Once the converter has gone (its package purged, its folder deleted), no
// entry of a user's offers it any more: each names it in the condition its
// file manager checks, or checks for it itself.
TEST(FileManagerEntries, EachEntryHidesOnceTheConverterIsGone) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  (void)fm::installEntries(contextFor(kestra, false), fm::runTool);
  (void)fm::installEntries(contextFor(kestra, true), fm::runTool);
  fm::EntryContext withScripts = contextFor(kestra, false);
  withScripts.folders.dataHome = user.path("scripts-home/share");
  withScripts.folders.configHome = user.path("scripts-home/config");
  (void)fm::installEntries(withScripts, fm::runTool);

  struct Condition {
    const char* file;
    const char* group;
    const char* key;
    std::string value;
  };
  const Condition conditions[] = {
      {".local/share/applications/org.tonvale.Converter.desktop", "Desktop Entry", "TryExec",
       kestra},
      {".local/share/kio/servicemenus/tonvale-convert.desktop", "Desktop Entry", "TryExec", kestra},
      {".local/share/kservices5/ServiceMenus/tonvale-convert.desktop", "Desktop Entry", "TryExec",
       kestra},
      {".local/share/file-manager/actions/tonvale-convert.desktop", "X-Action-Profile convert",
       "TryExec", kestra},
      {".local/share/nemo/actions/tonvale-convert.nemo_action", "Nemo Action", "Dependencies",
       kestra + ";"},
  };
  for (const Condition& condition : conditions) {
    EXPECT_EQ(
        parseKeyFile(UserHome::read(user.path(condition.file)))[condition.group][condition.key],
        condition.value)
        << condition.file;
  }
  const std::string mp3 = user.folder.file("a.mp3");
  const std::string applicationEntry = user.path(conditions[0].file);
  ASSERT_TRUE(toolExists("python3"));
  EXPECT_TRUE(extensionOffers(user.path(nautilusExtension), 1, {mp3}));
  EXPECT_TRUE(extensionOffers(user.path(nautilusExtension), 0, {mp3, user.folder.file("a.txt")}));
  ASSERT_TRUE(toolExists("gio"));
  EXPECT_TRUE(fm::runTool({"gio", "launch", applicationEntry, mp3}));
  EXPECT_EQ(recordedArguments(kestra), Strings{mp3});

  std::filesystem::remove(kestra);

  EXPECT_TRUE(extensionOffers(user.path(nautilusExtension), 0, {mp3}));
  // GLib, which reads the entry for "Open With", skips it.
  EXPECT_FALSE(fm::runTool({"gio", "launch", applicationEntry, mp3}));
  for (const char* script : {"scripts-home/share/nautilus/scripts/Convert to ....",
                             "scripts-home/config/caja/scripts/Convert to ...."}) {
    EXPECT_FALSE(fm::runTool({user.path(script)})) << script;
    EXPECT_FALSE(std::filesystem::exists(user.path(script))) << script << " is still there";
  }
}

// A package's shared entries stand for the user's: install -i writes only
// what they lack, removes what an earlier run wrote in their place, and
// never hides the package's application entry. Each file manager then
// reads one entry.
TEST(FileManagerEntries, BesideAPackageTheUserGetsOnlyWhatItLacks) {
  const UserHome user;
  const std::string kestra = makeRecorder(user);
  (void)fm::installEntries(contextFor(kestra, true), fm::runTool);  // before the package came

  for (const fm::EntryFile& file : fm::sharedEntryFiles(kestra, user.systemData)) {
    UserHome::write(file.path, file.text);
  }
  UserHome::write(user.systemData + "/applications/org.tonvale.Converter.desktop",
                  "[Desktop Entry]\nType=Application\nName=Tonvale Converter\nExec=kestra %F\n");
  const fm::EntryReport report = fm::installEntries(contextFor(kestra, true), fm::runTool);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.notes, Strings{fm::thunarRestartNote});  // our action left Thunar's file
  EXPECT_TRUE(user.files().empty()) << user.files().begin()->first;

  // Scripts have no shared folder: without the better forms, they are all
  // the user gets.
  (void)fm::installEntries(contextFor(kestra, false), fm::runTool);
  Strings written;
  for (const auto& [file, text] : user.files()) written.push_back(file);
  EXPECT_EQ(written, (Strings{cajaScript, nautilusScript}));
}

// The package's shared folder: one entry for each file manager that reads
// one, Thunar's "Send To" and Nautilus's extension included.
TEST(FileManagerEntries, SharedEntriesCoverTheFileManagersThatReadASharedFolder) {
  const UserHome user;
  Strings files;
  for (const fm::EntryFile& file : fm::sharedEntryFiles("/usr/bin/kestra", "/usr/share")) {
    files.push_back(file.path);
  }
  EXPECT_EQ(files, (Strings{"/usr/share/nautilus-python/extensions/tonvale-convert.py",
                            "/usr/share/kio/servicemenus/tonvale-convert.desktop",
                            "/usr/share/kservices5/ServiceMenus/tonvale-convert.desktop",
                            "/usr/share/nemo/actions/tonvale-convert.nemo_action",
                            "/usr/share/file-manager/actions/tonvale-convert.desktop",
                            "/usr/share/Thunar/sendto/tonvale-convert.desktop",
                            "/usr/share/mime/packages/tonvale-convert-mp1.xml"}));

  // Thunar's "Send To" entry is read by GLib, which starts the converter
  // with every file and skips the entry once the converter has gone.
  const std::string kestra = makeRecorder(user);
  const fm::EntryFile sendTo = fm::sharedEntryFiles(kestra, user.systemData)[5];
  UserHome::write(sendTo.path, sendTo.text);
  const Strings selected{user.folder.file("a b.mp3"), user.folder.file("c.wav")};
  ASSERT_TRUE(toolExists("gio"));
  EXPECT_TRUE(fm::runTool({"gio", "launch", sendTo.path, selected[0], selected[1]}));
  EXPECT_EQ(recordedArguments(kestra), selected);
  std::filesystem::remove(kestra);
  EXPECT_FALSE(fm::runTool({"gio", "launch", sendTo.path, selected[0]}));
}

// The user's entries name the converter as the package's do: bin/kestra
// where it leads to the program beside install.
TEST(FileManagerEntries, TheConverterIsNamedAsThePackageNamesIt) {
  const UserHome user;
  const std::string prefix = user.folder.file("usr");
  const std::string programFolder = prefix + "/lib/tonvale";
  UserHome::write(programFolder + "/kestra", "program");
  EXPECT_EQ(fm::converterNameFor(programFolder), programFolder + "/kestra");

  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_symlink("../lib/tonvale/kestra", prefix + "/bin/kestra");
  EXPECT_EQ(fm::converterNameFor(programFolder), prefix + "/bin/kestra");

  std::filesystem::remove(prefix + "/bin/kestra");
  UserHome::write(prefix + "/bin/kestra", "another program");
  EXPECT_EQ(fm::converterNameFor(programFolder), programFolder + "/kestra");
}

}  // namespace
}  // namespace tonvale::testing
