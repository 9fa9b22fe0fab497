/*
 * Checks outputPathFor on Windows paths with a table of cases. Each case runs with fresh Settings
 * in which only the two folder fields are set.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestra/conversion/conversion_job.h"

// Output paths from Windows paths: "\" and "/" both separate, a drive's root
// keeps its separator, and the separator the program adds is "\".
namespace tonvale {
namespace {

struct WindowsPathCase {
  // When true, the output goes beside the source and outputFolder stays empty; when false,
  // outputFolder is the target.
  bool sameFolder;
  std::string outputFolder;
  std::string source;
  audio::OutputFormat format;
  // The source's folder text is kept as written: "C:/Musik/x.wav" gives "C:/Musik\x.mp3", with
  // only the added separator being "\".
  std::string expected;
};

TEST(WindowsOutputPath, FollowsTheFolderSettingWithWindowsSeparatorsAndDrives) {
  // A dot in a folder is no extension: "C:\my.music\track" gains ".wav". A trailing separator on
  // the output folder is not doubled.
  const WindowsPathCase cases[] = {
      {true, "", "C:\\Musik\\a.b.wav", audio::mp3Format(), "C:\\Musik\\a.b.mp3"},
      {true, "", "C:\\x.wav", audio::mp3Format(), "C:\\x.mp3"},
      {true, "", "C:/Musik/x.wav", audio::mp3Format(), "C:/Musik\\x.mp3"},
      {true, "", "\\\\server\\share\\x.mp2", audio::wavFormat(), "\\\\server\\share\\x.wav"},
      {true, "", "C:\\Müsik Ordner\\Grüße ½.wav", audio::mp3Format(),
       "C:\\Müsik Ordner\\Grüße ½.mp3"},
      {true, "", "C:\\my.music\\track", audio::wavFormat(), "C:\\my.music\\track.wav"},
      {false, "D:\\Aus", "C:\\Musik\\x.wav", audio::mp3Format(), "D:\\Aus\\x.mp3"},
      {false, "D:\\Aus\\", "C:\\Musik\\x.wav", audio::mp3Format(), "D:\\Aus\\x.mp3"},
      {false, "D:/Aus/", "C:\\Musik\\x.wav", audio::mp3Format(), "D:/Aus/x.mp3"},
      {false, "c:\\", "C:\\Musik\\x.mp3", audio::wavFormat(), "c:\\x.wav"},
      {true, "", "Musik\\song.wav", audio::mp3Format(), "Musik\\song.mp3"},
      {true, "", "song.wav", audio::mp3Format(), "song.mp3"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.mainDecodeInSameFolder = c.sameFolder;
    settings.mainDecodePath = c.outputFolder;
    // The streamed source and folder name the failing row, since one test covers every row.
    EXPECT_EQ(outputPathFor(c.source, c.format.extension, settings), c.expected)
        << "source " << c.source << ", folder " << c.outputFolder;
  }
}

}  // namespace
}  // namespace tonvale
