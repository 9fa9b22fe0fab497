/*
 * Tests two dialog helpers. filenamesFromDialogResult turns a dialog's text into full paths in the
 * dialog's order; the text is either one whole path or a folder followed by NUL-separated names.
 * safeUpperBound is tested at both edges of its 32767 limit.
 */
#include "kestra/filelist/dialog_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonvale {
namespace {

using namespace std::string_literals;

struct SelectionCase {
  const char* name;
  std::string text;
  std::vector<std::string> paths;
};

TEST(FilenamesFromDialogResult, JoinsFolderAndNamesInTheDialogsOrder) {
  // The s suffix makes std::string literals, so the embedded NULs are kept; a plain literal would
  // end at the first one.
  const SelectionCase cases[] = {
      {"cancelled", "", {}},
      {"one file", "/home/ann/music/a.mp3", {"/home/ann/music/a.mp3"}},
      {"three files in a folder",
       "/home/ann/music\0c.wav\0a.mp3\0b.mp2"s,
       {"/home/ann/music/c.wav", "/home/ann/music/a.mp3", "/home/ann/music/b.mp2"}},
      {"folder given with its separator",
       "/music/\0a.mp3\0b.mp3"s,
       {"/music/a.mp3", "/music/b.mp3"}},
      {"files in the root", "/\0a.mp3\0b.wav"s, {"/a.mp3", "/b.wav"}},
      {"trailing NUL adds no path", "/music\0a.mp3\0"s, {"/music/a.mp3"}},
      {"blanks in names are kept",
       "/my music\0x y.mp3\0z.wav"s,
       {"/my music/x y.mp3", "/my music/z.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filenamesFromDialogResult(c.text), c.paths);
  }
}

// Going by the cases, a second argument of 1 gives the count itself and 0 gives one less. Zero
// comes back for an empty count, and for 32768 with 1. So 3 with 0 gives 2, and 32768 with 0 gives
// 32767.
TEST(SafeUpperBound, GivesTheBoundOrZeroWhenEmptyOrTooLarge) {
  EXPECT_EQ(safeUpperBound(0, 1), 0);
  EXPECT_EQ(safeUpperBound(0, 0), 0);
  EXPECT_EQ(safeUpperBound(3, 1), 3);
  EXPECT_EQ(safeUpperBound(3, 0), 2);
  EXPECT_EQ(safeUpperBound(32767, 1), 32767);
  EXPECT_EQ(safeUpperBound(32768, 1), 0);
  EXPECT_EQ(safeUpperBound(32768, 0), 32767);
}

}  // namespace
}  // namespace tonvale
