// Thunar's one actions file, shared with the user's own actions: only our
// action is added or taken out, and every other byte stays.
#include <gtest/gtest.h>

#include <string>

#include "common/run_time_error.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/thunar_actions.h"
#include "install/filemanager/xml_scan.h"

namespace tonvale::testing {
namespace {

using install::filemanager::scanXml;
using install::filemanager::withConverterAction;
using install::filemanager::withoutConverterAction;

// A path with blanks and an apostrophe, so the command written into the action must quote it for
// the shell and then escape it for XML.
constexpr const char* kestra = "/opt/My Music's Tools/kestra";

// How many times the text occurs in the document.
int occurrences(const std::string& document, const std::string& text) {
  int count = 0;
  // Each search starts one past the last match, so overlapping matches count: "aa" occurs 3 times
  // in "aaaa", at 0, 1 and 2.
  for (auto at = document.find(text); at != std::string::npos; at = document.find(text, at + 1)) {
    ++count;
  }
  return count;
}

// One case: name becomes part of the test's name, and text is the whole file before any edit.
struct UserFile {
  const char* name;
  const char* text;
};

// Files as users have them: Thunar's own layout, hand-written ones with
// comments, a document type, CDATA and references, an empty list.
const UserFile userFiles[] = {
    {"thunar layout",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
     "\t<icon>utilities-terminal</icon>\n\t<name>Open Terminal Here</name>\n"
     "\t<submenu></submenu>\n\t<unique-id>1700000000000000-1</unique-id>\n"
     "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
     "\t<description>Example for a custom action</description>\n\t<range></range>\n"
     "\t<patterns>*</patterns>\n\t<startup-notify/>\n\t<directories/>\n</action>\n</actions>\n"},
    {"by hand",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE actions [ <!ENTITY me \"Ann\"> ]>\n"
     "<!-- my actions -->\n<actions><action><name>Zip &amp; &me; &#x263A;</name>"
     "<unique-id> mine-2 </unique-id><command><![CDATA[zip a.zip %N && echo </done>]]></command>"
     "<patterns>*</patterns></action></actions>"},
    {"empty list", "<actions/>"},
    {"empty list with attribute", "<actions a=\"1\" />"},
    {"empty pair", "<actions></actions>"},
    {"no declaration, crlf",
     "<actions>\r\n<action><unique-id>x</unique-id></action>\r\n</actions>\r\n"},
};

// Runs the test below once for each entry of userFiles.
class ThunarActions : public ::testing::TestWithParam<UserFile> {};

TEST_P(ThunarActions, AddsOursOnceAndTakesItOutByteForByte) {
  const std::string user = GetParam().text;

  const std::string installed = withConverterAction(user, kestra);
  // The edited file must still parse to a root, whatever layout, comments or references the user's
  // file had.
  ASSERT_TRUE(scanXml(installed).root.has_value()) << installed;
  EXPECT_EQ(occurrences(installed, install::filemanager::thunarUniqueId), 1);
  // The apostrophe in the path ends the single-quoted word, is written as \' and a new quote
  // opens; every apostrophe is then written as &apos; inside the command element, followed by %F.
  EXPECT_NE(installed.find("<command>&apos;/opt/My Music&apos;\\&apos;&apos;s Tools/kestra&apos; %F"
                           "</command>"),
            std::string::npos)
      << installed;

  // Installing over an installed file changes no byte.
  EXPECT_EQ(withConverterAction(installed, kestra), installed);  // -i twice gives one
  // Taking ours out gives back the user's text exactly, with its doctype, comments, CDATA,
  // references and CR LF line ends.
  EXPECT_EQ(withoutConverterAction(installed), user);
  // A file that never held our action is left as it is.
  EXPECT_EQ(withoutConverterAction(user), user);
}

INSTANTIATE_TEST_SUITE_P(UserFiles, ThunarActions, ::testing::ValuesIn(userFiles),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "no
                           // declaration, crlf" becomes "no_declaration__crlf".
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(ThunarActionsEdit, ReplacesAnOlderCopyOfOursOnceAndKeepsTheOthersInOrder) {
  // The older action carries our id twice, once padded by a newline and a blank on each side, and
  // stands between two actions of the user.
  const std::string older =
      "<actions>\n<action><unique-id>a</unique-id></action>\n"
      "<action><unique-id>\n tonvale-convert-1e8753d1\n</unique-id><command>old</command>"
      "<unique-id>tonvale-convert-1e8753d1</unique-id></action>\n<action><unique-id>b</unique-id></"
      "action>\n</actions>\n";

  const std::string installed = withConverterAction(older, "/usr/bin/kestra");

  // The whole older action is replaced: the id is left once and its old command is gone.
  EXPECT_EQ(occurrences(installed, "tonvale-convert-1e8753d1"), 1);
  EXPECT_EQ(installed.find("<command>old</command>"), std::string::npos);
  // The user's action a still comes before b.
  EXPECT_LT(installed.find("<unique-id>a<"), installed.find("<unique-id>b<"));
  // Taking ours out again leaves exactly the two user actions and their newlines.
  EXPECT_EQ(withoutConverterAction(installed),
            "<actions>\n<action><unique-id>a</unique-id></action>\n"
            "<action><unique-id>b</unique-id></action>\n</actions>\n");
}

struct BrokenFile {
  const char* name;
  const char* text;
};

// Ill-formed documents, and one well-formed file whose root is not actions; every one must be
// refused, both when adding and when removing.
const BrokenFile brokenFiles[] = {
    {"unclosed", "<actions><action></actions>"},
    {"mismatched", "<actions><action></actoin></actions>"},
    {"bad reference", "<actions>&nbsp;</actions>"},
    {"bare ampersand", "<actions>a & b</actions>"},
    {"unquoted attribute", "<actions a=1></actions>"},
    {"attribute twice", "<actions a='1' a='2'></actions>"},
    {"lt in attribute", "<actions a='<'></actions>"},
    {"two roots", "<actions></actions><actions></actions>"},
    {"text after root", "<actions></actions>x"},
    {"dashes in comment", "<actions><!-- a -- b --></actions>"},
    {"late declaration", "<actions><?xml version='1.0'?></actions>"},
    {"no root", "<?xml version='1.0'?>\n"},
    {"empty", ""},
    {"cdata end in text", "<actions>]]></actions>"},
    {"not actions", "<settings></settings>"},
};

TEST(ThunarActionsEdit, RefusesADocumentThatIsNotWellFormed) {
  for (const BrokenFile& broken : brokenFiles) {
    // The (void) drops the returned text, since only the throw is checked; the case's name tells
    // which input was accepted.
    EXPECT_THROW((void)withConverterAction(broken.text, kestra), RunTimeError) << broken.name;
    EXPECT_THROW((void)withoutConverterAction(broken.text), RunTimeError) << broken.name;
  }
}

}  // namespace
}  // namespace tonvale::testing
