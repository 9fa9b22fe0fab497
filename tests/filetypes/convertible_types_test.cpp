// The table of convertible types, and the places that must name exactly its
// kinds: the filter the open dialog is given, every file manager's entry as
// the installer writes it, and the desktop entry the package installs.
#include "filetypes/convertible_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "install/filemanager/entry_context.h"
#include "install/filemanager/entry_files.h"
#include "install/filemanager/file_manager_entries.h"
#include "kestra/filelist/file_list_panel.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using Names = std::set<std::string>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than an error; the packaged-entry test checks for that case.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parts of a text between separators, empty ones left out.
Names split(const std::string& text, char separator) {
  // Collects into a std::set, so order and repeats are lost and every comparison below is between
  // sets. The loop runs while start equals the size so that the text after the last separator is
  // also taken. For example, "a;;b;" on ';' gives "a", skips the empty part at 2, gives "b", skips
  // the empty tail, and stops at 6.
  Names parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The value of the first "key=" line of a key file.
std::string keyValue(const std::string& text, const std::string& key) {
  // Lines are visited in the set's sorted order, not file order. A missing key records a non-fatal
  // failure and returns empty, which then also fails the set comparison that follows, showing the
  // table's kinds.
  for (const std::string& line : split(text, '\n'))
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  ADD_FAILURE() << "no " << key << " in\n" << text;
  return {};
}

// The text between the first `open` and the next `close`.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  // If `open` is absent, start is npos and so is end, and both cases report the same failure. For
  // example, between("Audio (*.mp3)", "(", ")") gives "*.mp3".
  const std::size_t start = text.find(open);
  const std::size_t end =
      start == std::string::npos ? start : text.find(close, start + open.size());
  if (end == std::string::npos) {
    ADD_FAILURE() << "no " << open << "..." << close << " in\n" << text;
    return {};
  }
  return text.substr(start + open.size(), end - start - open.size());
}

// The prefix and suffix shape each kind as a given file states it. For example,
// tableExtensions("*.") gives "*.mp3", "*.wav" and so on, and no arguments gives the bare
// extensions.
Names tableExtensions(const std::string& before = "", const std::string& after = "") {
  Names names;
  for (const std::string& extension : convertibleExtensions())
    names.insert(before + extension + after);
  return names;
}

Names tableMimeTypes() {
  const std::vector<std::string> types = convertibleMimeTypes();
  return {types.begin(), types.end()};
}

TEST(ConvertibleTypes, EachKindOnceInLowerCaseWithItsMimeTypesAndJob) {
  Names seen;
  for (const ConvertibleType& type : convertibleTypes()) {
    const std::string extension(type.extension);
    EXPECT_FALSE(extension.empty());
    // The lambda takes unsigned char because std::isupper is undefined for negative values, which
    // a plain char holding a byte above 127 could pass.
    EXPECT_TRUE(std::none_of(extension.begin(), extension.end(), [](unsigned char c) {
      return std::isupper(c) || c == '.';
    })) << extension;
    // insert's second member is false when the extension was already seen, so a repeated kind
    // fails here.
    EXPECT_TRUE(seen.insert(extension).second) << extension << " twice";
    EXPECT_FALSE(split(std::string(type.mimeTypes), ';').empty()) << extension;
  }
  const struct {
    const char* extension;
    ConversionJob job;
  } jobs[] = {
      {"wav", ConversionJob::encodeToMp3},  {"WAV", ConversionJob::encodeToMp3},
      {"Mp3", ConversionJob::decodeToWav},  {"mpg", ConversionJob::decodeToWav},
      {"wave", ConversionJob::decodeToWav}, {"m4a", ConversionJob::decodeToWav},
      {"", ConversionJob::decodeToWav},     {"FLAC", ConversionJob::encodeToMp3},
      {"ogg", ConversionJob::encodeToMp3},  {"opus", ConversionJob::encodeToMp3},
      {"AIF", ConversionJob::encodeToMp3},  {"rf64", ConversionJob::encodeToMp3},
  };
  // These cases expect the lookup to ignore letter case ("WAV", "FLAC", "AIF"). They also expect
  // kinds outside the encode list, including "wave", "m4a" and the empty string, to get
  // decodeToWav.
  for (const auto& c : jobs) EXPECT_EQ(jobForExtension(c.extension), c.job) << c.extension;
}

// The kinds the converter has always read take any content; every other
// kind names the content it must hold, and a kind of each content exists to
// name in a message.
TEST(ConvertibleTypes, OnlyTheFirstFiveKindsTakeWhateverTheyHold) {
  const Names firstFive{"mp3", "mp2", "mp1", "mpg", "wav"};
  for (const ConvertibleType& type : convertibleTypes()) {
    const std::string extension(type.extension);
    // A kind takes any content exactly when it is one of the five, so a sixth asFound kind fails
    // here, and so does one of the five that names a content.
    EXPECT_EQ(type.content == SourceContent::asFound, firstFive.contains(extension)) << extension;
    if (type.content == SourceContent::asFound) continue;
    EXPECT_FALSE(sourceContentName(type.content).empty()) << extension;
    // The kind that extensionFor gives must exist in the table and hold the same content.
    // ASSERT_NE stops the test before a null pointer is dereferenced.
    const ConvertibleType* named = convertibleTypeFor(extensionFor(type.content));
    ASSERT_NE(named, nullptr) << extension;
    EXPECT_EQ(named->content, type.content) << extension;
  }
  std::vector<std::string> firstInOrder = convertibleExtensions();
  // If the table had fewer than five kinds, resize would pad with empty strings and the comparison
  // below would fail.
  firstInOrder.resize(5);
  EXPECT_EQ(firstInOrder, (std::vector<std::string>{"mp3", "mp2", "mp1", "mpg", "wav"}))
      << "the order the installer registered them in before";
}

TEST(ConvertibleTypes, TheOpenDialogIsGivenExactlyTheTablesKinds) {
  FileList list;
  testing::ScriptedMovie movie;
  testing::ScriptedDesktop desktop;
  FileListPanel panel(list, movie, desktop);
  // The scripted desktop records each open-dialog request instead of showing one; the pair's
  // second member is the filter string.
  panel.addFiles();
  ASSERT_EQ(desktop.openDialogCalls.size(), 1u);

  // "description (patterns)|patterns|": one entry, as the dialog reads it.
  const std::string filter = desktop.openDialogCalls[0].second;
  const Names entries = split(filter, '|');
  // With the trailing empty part dropped, "Audio (*.mp3;*.wav)|*.mp3;*.wav|" splits into exactly
  // the description and the patterns, so a second filter entry makes the count larger.
  ASSERT_EQ(entries.size(), 2u) << filter;
  const std::string description = filter.substr(0, filter.find('|'));
  const std::string patterns = between(filter, "|", "|");
  EXPECT_EQ(split(patterns, ';'), tableExtensions("*.")) << filter;
  // This is a string comparison, so the parenthesised list must repeat the patterns in the same
  // order, not just as the same set.
  EXPECT_EQ(between(description, "(", ")"), patterns) << filter;
}

// A tool runner that runs nothing: the databases the tools rebuild do not
// matter here.
bool noTool(const std::vector<std::string>& /*arguments*/) {
  return true;
}

// Every folder the entries go to lies under a temporary home, so no real user folder is written.
// The fixed program path need not exist, because noTool runs nothing.
TEST(ConvertibleTypes, EveryFileManagersEntryNamesExactlyTheTablesKinds) {
  testing::TemporaryFolder home;
  install::filemanager::EntryContext context;
  context.folders.dataHome = home.file("data");
  context.folders.configHome = home.file("config");
  context.folders.configDirs = {home.file("etc-xdg")};
  context.folders.dataDirs = {home.file("usr-share")};
  context.kestraPath = "/opt/tonvale/kestra";
  context.nautilusPython = true;
  context.cajaActions = true;
  const install::filemanager::EntryReport report =
      install::filemanager::installEntries(context, noTool);
  // The streamed message is built only when the assertion fails, so front() is reached only when
  // there is at least one problem.
  ASSERT_TRUE(report.problems.empty()) << report.problems.front();

  const auto file = [&home](const std::string& path) { return readFile(home.file(path)); };
  // Both service-menu locations are written, and each must list the same MIME types.
  for (const char* dolphin : {"data/kio/servicemenus/tonvale-convert.desktop",
                              "data/kservices5/ServiceMenus/tonvale-convert.desktop"}) {
    EXPECT_EQ(split(keyValue(file(dolphin), "MimeType"), ';'), tableMimeTypes()) << dolphin;
  }
  EXPECT_EQ(
      split(keyValue(file("data/applications/org.tonvale.Converter.desktop"), "MimeType"), ';'),
      tableMimeTypes());
  EXPECT_EQ(
      split(keyValue(file("data/nemo/actions/tonvale-convert.nemo_action"), "Extensions"), ';'),
      tableExtensions());
  EXPECT_EQ(
      split(keyValue(file("data/file-manager/actions/tonvale-convert.desktop"), "Basenames"), ';'),
      tableExtensions("*."));

  // Thunar compares in the letter case given: each kind in both.
  Names thunar;
  // Each pattern is lower-cased before it is inserted, so "*.mp3" and "*.MP3" merge into one name
  // and the result compares with the table's lower-case kinds.
  for (const std::string& pattern :
       split(between(file("config/Thunar/uca.xml"), "<patterns>", "</patterns>"), ';')) {
    std::string lower = pattern;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    thunar.insert(lower);
  }
  EXPECT_EQ(thunar, tableExtensions("*."));

  // Nautilus's extension holds them in a Python tuple: ('.mp3', '.mp2', ...).
  Names nautilus;
  const std::string extension = file("data/nautilus-python/extensions/tonvale-convert.py");
  // The opening marker takes up the first entry's quote and dot. For example, "('.mp3', '.mp2')"
  // yields "mp3'," and "'.mp2'" on spaces, and stripping quotes, commas and dots leaves mp3 and
  // mp2.
  for (std::string entry : split(between(extension, "('.", ")"), ' ')) {
    entry.erase(std::remove_if(entry.begin(), entry.end(),
                               [](char c) { return c == '\'' || c == ',' || c == '.'; }),
                entry.end());
    if (!entry.empty()) nautilus.insert(entry);
  }
  EXPECT_EQ(nautilus, tableExtensions());
}

// The entries a package installs for every user, Thunar's "Send To" among them.
TEST(ConvertibleTypes, TheSharedEntriesNameExactlyTheTablesKinds) {
  bool sendTo = false;
  for (const install::filemanager::EntryFile& entry :
       install::filemanager::sharedEntryFiles("/usr/bin/kestra", "/usr/share")) {
    SCOPED_TRACE(entry.path);
    if (entry.path.ends_with("Thunar/sendto/tonvale-convert.desktop")) sendTo = true;
    // The leading newline matches the key only at the start of a line, so a longer key ending in
    // "MimeType=" is not taken for it. Entries without the key are not checked for it.
    if (entry.text.find("\nMimeType=") != std::string::npos) {
      EXPECT_EQ(split(keyValue(entry.text, "MimeType"), ';'), tableMimeTypes());
    }
    if (entry.text.find("\nExtensions=") != std::string::npos) {
      EXPECT_EQ(split(keyValue(entry.text, "Extensions"), ';'), tableExtensions());
    }
    if (entry.text.find("\nBasenames=") != std::string::npos) {
      EXPECT_EQ(split(keyValue(entry.text, "Basenames"), ';'), tableExtensions("*."));
    }
  }
  // The Send To entry must be among the shared files even if it carries none of the three keys.
  EXPECT_TRUE(sendTo);
}

#ifdef PACKAGED_DESKTOP_ENTRY
// This test exists only when the build defines PACKAGED_DESKTOP_ENTRY as the path of the entry the
// package installs.
TEST(ConvertibleTypes, ThePackagedDesktopEntryNamesExactlyTheTablesMimeTypes) {
  const std::string entry = readFile(PACKAGED_DESKTOP_ENTRY);
  ASSERT_FALSE(entry.empty()) << PACKAGED_DESKTOP_ENTRY;
  EXPECT_EQ(split(keyValue(entry, "MimeType"), ';'), tableMimeTypes());
  EXPECT_EQ(entry.find('@'), std::string::npos) << "a placeholder left in the template";
}
#endif

}  // namespace
}  // namespace tonvale
