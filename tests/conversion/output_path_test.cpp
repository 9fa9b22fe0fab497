#include <gtest/gtest.h>

#include <string>

#include "kestra/conversion/conversion_job.h"

namespace tonvale {
namespace {

struct OutputPathCase {
  bool sameFolder;
  std::string outputFolder;
  std::string source;
  OutputFormat format;
  std::string expected;
};

TEST(OutputPath, FollowsTheFolderSettingAndKeepsTheBaseName) {
  const OutputPathCase cases[] = {
      {true, "", "/music/a.b.wav", mp3Output, "/music/a.b.mp3"},
      {true, "", "/x.wav", mp3Output, "/x.mp3"},
      {false, "/out", "/music/x.wav", mp3Output, "/out/x.mp3"},
      {false, "/out/", "/music/x.wav", mp3Output, "/out/x.mp3"},
      {false, "", "/music/x.wav", mp3Output, "/x.mp3"},
      {true, "/out", "/music/song.mp3", wavOutput, "/music/song.wav"},
      {true, "", "/clips/take.2.mpg", wavOutput, "/clips/take.2.wav"},
      {true, "", "/music/noextension", wavOutput, "/music/noextension.wav"},
      {true, "", "/my.music/track", wavOutput, "/my.music/track.wav"},
      {true, "", "/music/A.WAV", mp3Output, "/music/A.mp3"},
      {false, "/home/me/My Music", "/in/a b.mp2", wavOutput, "/home/me/My Music/a b.wav"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.mainDecodeInSameFolder = c.sameFolder;
    settings.mainDecodePath = c.outputFolder;
    EXPECT_EQ(outputPathFor(c.source, c.format.extension, settings), c.expected)
        << c.source << " with folder '" << c.outputFolder << "'";
  }
}

}  // namespace
}  // namespace tonvale
