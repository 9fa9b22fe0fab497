#include <gtest/gtest.h>

#include <string>

#include "kestra/conversion/conversion_job.h"

// Output paths from Windows paths: "\" and "/" both separate, a drive's root
// keeps its separator, and the separator the program adds is "\".
namespace tonvale {
namespace {

struct WindowsPathCase {
  bool sameFolder;
  std::string outputFolder;
  std::string source;
  OutputFormat format;
  std::string expected;
};

TEST(WindowsOutputPath, FollowsTheFolderSettingWithWindowsSeparatorsAndDrives) {
  const WindowsPathCase cases[] = {
      {true, "", "C:\\Musik\\a.b.wav", mp3Output, "C:\\Musik\\a.b.mp3"},
      {true, "", "C:\\x.wav", mp3Output, "C:\\x.mp3"},
      {true, "", "C:/Musik/x.wav", mp3Output, "C:/Musik\\x.mp3"},
      {true, "", "\\\\server\\share\\x.mp2", wavOutput, "\\\\server\\share\\x.wav"},
      {true, "", "C:\\Müsik Ordner\\Grüße ½.wav", mp3Output, "C:\\Müsik Ordner\\Grüße ½.mp3"},
      {true, "", "C:\\my.music\\track", wavOutput, "C:\\my.music\\track.wav"},
      {false, "D:\\Aus", "C:\\Musik\\x.wav", mp3Output, "D:\\Aus\\x.mp3"},
      {false, "D:\\Aus\\", "C:\\Musik\\x.wav", mp3Output, "D:\\Aus\\x.mp3"},
      {false, "D:/Aus/", "C:\\Musik\\x.wav", mp3Output, "D:/Aus/x.mp3"},
      {false, "c:\\", "C:\\Musik\\x.mp3", wavOutput, "c:\\x.wav"},
      {true, "", "Musik\\song.wav", mp3Output, "Musik\\song.mp3"},
      {true, "", "song.wav", mp3Output, "song.mp3"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.mainDecodeInSameFolder = c.sameFolder;
    settings.mainDecodePath = c.outputFolder;
    EXPECT_EQ(outputPathFor(c.source, c.format.extension, settings), c.expected)
        << "source " << c.source << ", folder " << c.outputFolder;
  }
}

}  // namespace
}  // namespace tonvale
