/*
 * Checks how an output path is built from a source path, the target extension and the two folder
 * settings. Each table row sets mainDecodeInSameFolder and mainDecodePath and compares
 * outputPathFor's result with the expected path. The rows show that only the last extension is
 * replaced (a.b.wav becomes a.b.mp3), that a dot in a folder name is left alone, and that a
 * missing extension is appended. A trailing slash on the folder is not doubled, an empty folder
 * with the setting off puts the output at the root, and relative sources stay relative.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestra/conversion/conversion_job.h"

namespace tonvale {
namespace {

struct OutputPathCase {
  bool sameFolder;
  std::string outputFolder;
  std::string source;
  audio::OutputFormat format;
  std::string expected;
};

TEST(OutputPath, FollowsTheFolderSettingAndKeepsTheBaseName) {
  const OutputPathCase cases[] = {
      {true, "", "/music/a.b.wav", audio::mp3Format(), "/music/a.b.mp3"},
      {true, "", "/x.wav", audio::mp3Format(), "/x.mp3"},
      {false, "/out", "/music/x.wav", audio::mp3Format(), "/out/x.mp3"},
      {false, "/out/", "/music/x.wav", audio::mp3Format(), "/out/x.mp3"},
      {false, "", "/music/x.wav", audio::mp3Format(), "/x.mp3"},
      {true, "/out", "/music/song.mp3", audio::wavFormat(), "/music/song.wav"},
      {true, "", "/clips/take.2.mpg", audio::wavFormat(), "/clips/take.2.wav"},
      {true, "", "/music/noextension", audio::wavFormat(), "/music/noextension.wav"},
      {true, "", "/my.music/track", audio::wavFormat(), "/my.music/track.wav"},
      {true, "", "/music/A.WAV", audio::mp3Format(), "/music/A.mp3"},
      {false, "/home/me/My Music", "/in/a b.mp2", audio::wavFormat(), "/home/me/My Music/a b.wav"},
      // Relative sources: the output goes beside them, not into the root.
      {true, "", "song.wav", audio::mp3Format(), "song.mp3"},
      {true, "", "sub/song.mp3", audio::wavFormat(), "sub/song.wav"},
      {false, "/out", "song.wav", audio::mp3Format(), "/out/song.mp3"},
  };
  for (const auto& c : cases) {
    // A fresh Settings for each row, so no field carries over from the row before.
    Settings settings;
    settings.mainDecodeInSameFolder = c.sameFolder;
    settings.mainDecodePath = c.outputFolder;
    EXPECT_EQ(outputPathFor(c.source, c.format.extension, settings), c.expected)
        << c.source << " with folder '" << c.outputFolder << "'";
  }
}

}  // namespace
}  // namespace tonvale
