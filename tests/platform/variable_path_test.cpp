// The one rule by which the hosts and the test movie name a movie variable.
#include "kestra/platform/variable_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvale {
namespace {

struct PathCase {
  const char* written;
  const char* resolved;
};

TEST(VariablePath, ARootSegmentAnywhereLeadsBackToTheRoot) {
  const PathCase cases[] = {
      {"_root.currFPV", "_root.currFPV"},
      {"_root._root.currFPV", "_root.currFPV"},  // how the program writes the file's progress
      {"_root._root._root.a.b", "_root.a.b"},
      {"_root.mainData._root.currItem", "_root.currItem"},
      {"_root.mainData.fileString", "_root.mainData.fileString"},
      {"_root.mainData.mp3Setting.noneOption.bitrate.currCounter",
       "_root.mainData.mp3Setting.noneOption.bitrate.currCounter"},
      // A path without the root is read from the root.
      {"currItem", "_root.currItem"},
      {"mainData.x", "_root.mainData.x"},
      // Only a whole segment is the root.
      {"_rooted.x", "_root._rooted.x"},
      {"_root.x_root", "_root.x_root"},
      // Letter case is part of the name.
      {"_ROOT.x", "_root._ROOT.x"},
      // Nothing after the last root names the root itself.
      {"_root.a._root", "_root."},
      {"_root.", "_root."},
      {"", "_root."},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(resolveVariablePath(c.written), c.resolved) << '"' << c.written << '"';
  }
}

}  // namespace
}  // namespace tonvale
