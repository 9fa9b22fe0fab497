/*
 * Tests how the main window shows its settings to the movie and reads the option panels back. Each
 * test writes panel variables with movie.movieWrites, as the movie would, and raises the panel's
 * command. It then checks the Settings, the encoder settings, what was written back to the movie
 * and any message box. Values that do not convert are handled two ways. On the WAV, loudness,
 * preset and folder-switch paths, the old setting is kept and an "Erro No13" message is shown. On
 * the MP3 panel they are skipped silently. Out-of-range numbers are brought to the nearer end: 1
 * to 100 for the WAV level, -31 to -5 for the loudness target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"

namespace tonvale {
namespace {

using testing::ProcessEnded;
using testing::WindowTest;
using Sets = std::vector<std::pair<std::string, std::string>>;

using OptionPanelsTest = WindowTest;

// Showing the settings

TEST_F(OptionPanelsTest, TheMovieIsShownEveryValueInItsOwnTextForm) {
  // The settings are reset to defaults and the window is loaded again, so the movie is shown the
  // defaults plus the two values below.
  settings = Settings{};
  // -7 lies below 1, so it is shown as "1".
  settings.wavNormalizeValue = -7;
  settings.mainDecodePath = "/music/out";
  window.load();
  // The level shows as the job will use it, brought into 1 to 100.
  const std::pair<const char*, const char*> shown[] = {
      {"_root.wavAsOriginal", "true"},
      {"_root.wavNormalize", "false"},
      {"_root.wavNormalizeValue", "1"},
      {"_root.mp3Preset", "0"},
      {"_root.mp3Sampling", "7"},
      {"_root.mp3ChannelMode", "100"},
      {"_root.mp3EncoderQuality", "3"},
      {"_root.mp3CurrentBitrate", "9"},
      {"_root.mp3PresetText",
       "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo (mono sources stay mono)"},
      {"_root.mainToSameFolder", "True"},
      {"_root.test", "True"},
      {"_root.mainOutPath", "/music/out"},
      {"_root.loudnessNormalize", "false"},
      {"_root.loudnessTarget", "-16"},
      {"_root.mp3ReplayGain", "off"},
  };
  // getVariable gives the latest value the movie holds for each path.
  for (const auto& [path, value] : shown) {
    EXPECT_EQ(movie.getVariable(path), value) << path;
  }
}

// Reading the WAV panel

TEST_F(OptionPanelsTest, WavPanelReadsBackNegatedCdFlagNormaliseAndLevel) {
  struct Case {
    const char* asOriginal;
    const char* normalize;
    const char* level;
    bool decodeToCD;
    bool normalizeOn;
    int levelStored;
    const char* levelShown;
  };
  // A level outside 1 to 100 is stored and shown as the nearer end.
  const Case cases[] = {
      {"TRUE", "false", "250", false, false, 100, "100"},
      {"false", "True", "12.5", true, true, 12, "12.5"},
      {"0", "1", "-40", true, true, 1, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asOriginal);
    movie.movieWrites("_root.wavAsOriginal", c.asOriginal);
    movie.movieWrites("_root.wavNormalize", c.normalize);
    movie.movieWrites("_root.wavNormalizeValue", c.level);
    raise("wavoptionupdated");
    EXPECT_EQ(settings.wavDecodeToCD, c.decodeToCD);
    EXPECT_EQ(settings.wavNormalize, c.normalizeOn);
    EXPECT_EQ(settings.wavNormalizeValue, c.levelStored);
    EXPECT_EQ(movie.getVariable("_root.wavNormalizeValue"), c.levelShown);
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(OptionPanelsTest, AWavValueThatDoesNotConvertKeepsItsSettingAndIsReported) {
  settings.wavNormalize = true;
  movie.movieWrites("_root.wavAsOriginal", "true");
  // "maybe" does not convert, so wavNormalize stays true. "40000" is still clamped to 100, and
  // exactly one message reports the failure.
  movie.movieWrites("_root.wavNormalize", "maybe");
  movie.movieWrites("_root.wavNormalizeValue", "40000");
  raise("wavoptionupdated");
  EXPECT_FALSE(settings.wavDecodeToCD);
  EXPECT_TRUE(settings.wavNormalize);
  EXPECT_EQ(settings.wavNormalizeValue, 100);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(desktop.messages[0].text.starts_with("Erro No13 occured.\r Error Description "));
}

// Reading the loudness options

TEST_F(OptionPanelsTest, LoudnessOptionsAreReadBackWithTheTargetInItsRange) {
  struct Case {
    const char* normalize;
    const char* target;
    const char* replayGain;
    bool normalizeOn;
    int targetStored;
    const char* targetShown;
    const char* replayGainStored;
  };
  // Worked cases: -3 lies above -5 and becomes -5; -31.5 becomes -31; -100 becomes -31. The
  // replay-gain choice is matched in any case and stored in lower case.
  const Case cases[] = {
      {"true", "-23", "track", true, -23, "-23", "track"},
      {"FALSE", "-3", "Album", false, -5, "-5", "album"},
      {"1", "-31.5", "OFF", true, -31, "-31", "off"},
      {"0", "-100", "album", false, -31, "-31", "album"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    movie.movieWrites("_root.loudnessNormalize", c.normalize);
    movie.movieWrites("_root.loudnessTarget", c.target);
    movie.movieWrites("_root.mp3ReplayGain", c.replayGain);
    raise("loudnessoptionupdated");
    EXPECT_EQ(settings.loudnessNormalize, c.normalizeOn);
    EXPECT_EQ(settings.loudnessTarget, c.targetStored);
    EXPECT_EQ(movie.getVariable("_root.loudnessTarget"), c.targetShown);
    EXPECT_EQ(settings.mp3ReplayGain, c.replayGainStored);
  }
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(OptionPanelsTest, AReplayGainChoiceThatIsNoneOfTheThreeKeepsTheSettingAndIsReported) {
  settings.mp3ReplayGain = "track";
  movie.movieWrites("_root.loudnessNormalize", "true");
  movie.movieWrites("_root.loudnessTarget", "-18");
  // "loud" is not off, track or album, so the stored "track" stays, the panel is set back to it,
  // and one message is shown.
  movie.movieWrites("_root.mp3ReplayGain", "loud");
  raise("loudnessoptionupdated");
  EXPECT_TRUE(settings.loudnessNormalize);
  EXPECT_EQ(settings.loudnessTarget, -18);
  EXPECT_EQ(settings.mp3ReplayGain, "track");
  EXPECT_EQ(movie.getVariable("_root.mp3ReplayGain"), "track") << "the panel shows the setting";
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(desktop.messages[0].text.starts_with("Erro No13 occured.\r Error Description "));
}

// Reading the MP3 panel

void writeMp3Panel(testing::ScriptedMovie& movie, const char* preset, const char* sampling,
                   const char* channelMode, const char* quality, const char* bitrate) {
  movie.movieWrites("_root.mp3Preset", preset);
  movie.movieWrites("_root.mp3Sampling", sampling);
  movie.movieWrites("_root.mp3ChannelMode", channelMode);
  movie.movieWrites("_root.mp3EncoderQuality", quality);
  movie.movieWrites("_root.mp3CurrentBitrate", bitrate);
}

TEST_F(OptionPanelsTest, Mp3PanelStoresAllFiveAndConfiguresTheEncoder) {
  // With these positions the encoder reports 44100 Hz, 192 kbit/s, one channel and 11 as its
  // further parameter.
  writeMp3Panel(movie, "0", "7", "0", "5", "11");
  // The extra argument to mp3optionupdated has no effect on any value checked here.
  raise("mp3optionupdated", "4");  // the argument means nothing here
  EXPECT_EQ(settings.mp3PresetType, 0);
  EXPECT_EQ(settings.mp3SamplingFreq, 7);
  EXPECT_EQ(settings.mp3ChannelMode, 0);
  EXPECT_EQ(settings.mp3Encoderquality, 5);
  EXPECT_EQ(settings.mp3BitRateQuality, 11);
  EXPECT_EQ(encoderSettings.samplingFrequency(), 44100);
  EXPECT_EQ(encoderSettings.bitrate(), 192);
  EXPECT_EQ(encoderSettings.channels(), 1);
  EXPECT_EQ(encoderSettings.furtherParameter(), 11);
  // the encoder line shows what the encoder now writes; the slider's counter
  // is not refreshed
  EXPECT_EQ(movie.sets,
            (Sets{{"_root.mp3PresetText", "MPEG-1 Layer III, 192 kbit/s CBR, 44100 Hz, mono"}}));
}

TEST_F(OptionPanelsTest, AnMp3ValueThatDoesNotConvertIsSkippedSilently) {
  settings.mp3SamplingFreq = 4;
  // "forty-four" does not convert, so mp3SamplingFreq keeps its 4 while the other three values are
  // stored, and no message appears.
  writeMp3Panel(movie, "0", "forty-four", "3", "2", "9");
  raise("mp3optionupdated");
  EXPECT_EQ(settings.mp3SamplingFreq, 4);
  EXPECT_EQ(settings.mp3ChannelMode, 3);
  EXPECT_EQ(settings.mp3Encoderquality, 2);
  EXPECT_EQ(settings.mp3BitRateQuality, 9);
  EXPECT_EQ(encoderSettings.samplingFrequency(), 22050);
  EXPECT_EQ(encoderSettings.bitrate(), 128);
  EXPECT_EQ(encoderSettings.channels(), 2);
  EXPECT_EQ(encoderSettings.channelMode(), 3);
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(OptionPanelsTest, BitrateSliderShowsTheRateOfItsPositionWithoutStoringIt) {
  // Slider position "-9" shows 128, "0" shows 8 and "14" shows 320, each without a message; "15"
  // shows 0 and one "Error in the frequency" box.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"-9", "128", false}, {"0", "8", false}, {"14", "320", false}, {"15", "0", true}};
  for (const auto& [position, shown, complains] : cases) {
    SCOPED_TRACE(position);
    desktop.messages.clear();
    movie.movieWrites("_root.mp3CurrentBitrate", position);
    raise("bitrateslider");
    EXPECT_EQ(movie.lastSet("_root.mainData.mp3Setting.noneOption.bitrate.currCounter"), shown);
    ASSERT_EQ(desktop.messages.size(), complains ? 1u : 0u);
    if (complains) {
      EXPECT_EQ(desktop.messages[0].text, "Error in the frequency");
    }
  }
  // The slider only shows rates; the stored bitrate setting keeps the value the default settings
  // show as "9".
  EXPECT_EQ(settings.mp3BitRateQuality, 9);
}

// Presets

TEST_F(OptionPanelsTest, APresetIsShownAndAttachedButStoredOnlyByTheMp3Panel) {
  // The preset number comes as the command's argument; the encoder takes it, and both the panel's
  // value and the encoder line get its description.
  raise("presetupdated", "4");
  EXPECT_EQ(encoderSettings.preset(), 4);
  const char* const description =
      "Preset Insane: 320 kbit/s CBR (160 kbit/s below 32,000 Hz, 64 kbit/s below 16,000 Hz), "
      "the source's sampling rate, joint stereo (mono sources stay mono)";
  EXPECT_EQ(movie.getVariable("_root.mainData.mp3Setting.noneOption.presetValue"), description);
  EXPECT_EQ(movie.getVariable("_root.mp3PresetText"), description);
  // "2.5" is taken as preset 2.
  raise("presetupdated", "2.5");
  EXPECT_EQ(encoderSettings.preset(), 2);
  EXPECT_THROW(raise("quit"), ProcessEnded);
  ASSERT_EQ(storedSettings.size(), 1u);
  // After quit the stored preset type is still 0: presetupdated changes only the encoder, not the
  // settings.
  EXPECT_EQ(storedSettings[0].mp3PresetType, 0);
}

TEST_F(OptionPanelsTest, APresetThatIsNoNumberChangesNothingAndIsReported) {
  // A non-numeric preset leaves the encoder at 0, writes nothing to the movie and shows one "Erro
  // No13" message.
  raise("presetupdated", "loud");
  EXPECT_EQ(encoderSettings.preset(), 0);
  EXPECT_TRUE(movie.sets.empty());
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_TRUE(desktop.messages[0].text.starts_with("Erro No13 occured."));
}

// The output folder

TEST_F(OptionPanelsTest, BrowsingSetsTheFolderCancellingShowsTheCurrentOneAgain) {
  settings.mainDecodePath = "/music/old";
  // The first browse picks "/music/new"; the empty answer stands for a cancelled picker.
  desktop.folderAnswers = {"/music/new", ""};
  raise("browse");
  EXPECT_EQ(settings.mainDecodePath, "/music/new");
  raise("browse");
  EXPECT_EQ(settings.mainDecodePath, "/music/new");
  // Each browse writes both the browse text and the output path; a cancelled one writes the
  // current folder again.
  EXPECT_EQ(movie.sets, (Sets{{"_root.browseText", "/music/new"},
                              {"_root.mainOutPath", "/music/new"},
                              {"_root.browseText", "/music/new"},
                              {"_root.mainOutPath", "/music/new"}}));
  // the picker opens where the output goes now
  EXPECT_EQ(desktop.folderCalls,
            (std::vector<std::pair<std::string, std::string>>{{"Output Path", "/music/old"},
                                                              {"Output Path", "/music/new"}}));
  // Choosing a folder does not turn off the same-folder switch.
  EXPECT_TRUE(settings.mainDecodeInSameFolder);
}

TEST_F(OptionPanelsTest, MainOptionAndCloseOptionsReadTheSameFolderSwitch) {
  // Both commands read the switch: "false" and "0" give false, "TRUE" and "-1" give true.
  const std::tuple<const char*, const char*, bool> cases[] = {{"mainoption", "false", false},
                                                              {"close_options", "TRUE", true},
                                                              {"mainoption", "0", false},
                                                              {"close_options", "-1", true}};
  for (const auto& [command, value, sameFolder] : cases) {
    SCOPED_TRACE(std::string(command) + " " + value);
    movie.movieWrites("_root.mainToSameFolder", value);
    raise(command);
    EXPECT_EQ(settings.mainDecodeInSameFolder, sameFolder);
  }
  // "perhaps" does not convert, so the switch keeps its last value, true, and one message is
  // shown.
  movie.movieWrites("_root.mainToSameFolder", "perhaps");
  raise("mainoption");
  EXPECT_TRUE(settings.mainDecodeInSameFolder);
  EXPECT_EQ(desktop.messages.size(), 1u);
}

}  // namespace
}  // namespace tonvale
