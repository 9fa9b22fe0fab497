/*
 * Checks that the encoder settings' description names what LAME will actually write, and that the
 * MP3 frames written agree with it. The description comes from the attached Mp3EncoderSettings, or
 * from the output stream once setOutputStream has run, or from setMp3Parameters when no settings
 * are attached. The parameterized cases cover rate-dependent bit-rate caps, channel modes and
 * presets. The output tests encode audio through AudioFile and read the frame headers back with
 * readMpegFrames, comparing bit rate, sampling rate and mode, and one test runs every entry of
 * mp3Presets(). The preset table itself is checked for unique numbers that start at one.
 */
#include <gtest/gtest.h>

#include <mpg123.h>

#include <set>

#include "audiofile/audio_file.h"
#include "audiofile/mp3_presets.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

// Default-constructed settings with only the preset number set. The UnknownPreset case shows the
// custom values they fall back to: 128 kbit/s CBR, 44100 Hz, joint stereo.
Mp3EncoderSettings preset(int number) {
  Mp3EncoderSettings settings;
  settings.setPreset(static_cast<std::int16_t>(number));
  return settings;
}

// Shared by the Insane case and the test below, so both must describe preset 4 with the same text,
// whatever custom rate the settings still hold.
constexpr const char* insaneForAnySource =
    "Preset Insane: 320 kbit/s CBR (160 kbit/s below 32,000 Hz, 64 kbit/s below 16,000 Hz), the "
    "source's sampling rate, joint stereo (mono sources stay mono)";

struct DescriptionCase {
  const char* name;
  Mp3EncoderSettings settings;
  const char* expected;
};

class SettingsDescription : public ::testing::TestWithParam<DescriptionCase> {};

// Only settings are attached and no file is created, so the description comes from the settings
// alone.
TEST_P(SettingsDescription, TellsWhatLameWillReallyWrite) {
  AudioFile writer;
  writer.attachEncoderSettings(GetParam().settings);
  EXPECT_EQ(writer.settingsDescription(), GetParam().expected);
}

// customMp3Settings takes the rate, the kbit/s and the channels, plus an optional mode. The cases
// show 0 as mono, 1 as stereo, 3 as dual channel, and joint stereo when the mode is left out. A
// rate of 0 is described as 44100 Hz, where 100 kbit/s is not a Layer III rate and is written as
// 96. The caps show up as 112 becoming 64 at 8000 Hz, and 320 becoming 160 at 22050 Hz.
INSTANTIATE_TEST_SUITE_P(
    AfterLamesAdjustments, SettingsDescription,
    ::testing::Values(
        DescriptionCase{"Plain", testing::customMp3Settings(44100, 128, 2),
                        "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo (mono sources "
                        "stay mono)"},
        DescriptionCase{
            "LowRateCapsTheBitRate", testing::customMp3Settings(8000, 112, 2),
            "MPEG-2.5 Layer III, 64 kbit/s CBR (112 kbit/s is not possible at 8000 Hz), "
            "8000 Hz, joint stereo (mono sources stay mono)"},
        DescriptionCase{
            "Mpeg2CapsAt160", testing::customMp3Settings(22050, 320, 2),
            "MPEG-2 Layer III, 160 kbit/s CBR (320 kbit/s is not possible at 22050 Hz), "
            "22050 Hz, joint stereo (mono sources stay mono)"},
        DescriptionCase{"Mono", testing::customMp3Settings(44100, 96, 1, 0),
                        "MPEG-1 Layer III, 96 kbit/s CBR, 44100 Hz, mono"},
        DescriptionCase{"Stereo", testing::customMp3Settings(48000, 192, 2, 1),
                        "MPEG-1 Layer III, 192 kbit/s CBR, 48000 Hz, stereo (mono sources stay "
                        "mono)"},
        DescriptionCase{"DualChannel", testing::customMp3Settings(32000, 256, 2, 3),
                        "MPEG-1 Layer III, 256 kbit/s CBR, 32000 Hz, dual channel (mono sources "
                        "stay mono)"},
        DescriptionCase{"SourceRateMeans44100", testing::customMp3Settings(0, 100, 2),
                        "MPEG-1 Layer III, 96 kbit/s CBR (100 kbit/s is not possible at 44100 Hz), "
                        "44100 Hz, joint stereo (mono sources stay mono)"},
        // A preset keeps each source's sampling rate, and what that allows.
        DescriptionCase{"VbrPreset", preset(7),
                        "Preset V2: VBR quality V2, the source's sampling rate, joint stereo "
                        "(mono sources stay mono)"},
        DescriptionCase{"NamedVbrPreset", preset(3),
                        "Preset Extreme: VBR quality V0, the source's sampling rate, joint stereo "
                        "(mono sources stay mono)"},
        DescriptionCase{"Insane", preset(4), insaneForAnySource},
        DescriptionCase{"Abr", preset(16),
                        "Preset ABR 192: ABR, average 192 kbit/s (160 kbit/s below 32,000 Hz, "
                        "64 kbit/s below 16,000 Hz), the source's sampling rate, joint stereo "
                        "(mono sources stay mono)"},
        DescriptionCase{"UnknownPreset", preset(999),
                        "Preset 999 is unknown, the custom settings apply: MPEG-1 Layer III, "
                        "128 kbit/s CBR, 44100 Hz, joint stereo (mono sources stay mono)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The custom 8000 Hz, 32 kbit/s mono values stay in the settings after setPreset. The description
// must still be the preset's text, which does not depend on the source.
TEST(SettingsDescriptionSource, APresetIgnoresTheCustomFrequencyLeftInTheSettings) {
  Mp3EncoderSettings settings = testing::customMp3Settings(8000, 32, 1, 0);
  settings.setPreset(4);
  AudioFile writer;
  writer.attachEncoderSettings(settings);
  EXPECT_EQ(writer.settingsDescription(), insaneForAnySource);
}

// The settings ask for the source's rate (0). Once setOutputStream gives 22050 Hz mono, the
// description names MPEG-2, that rate and plain mono. It also drops the note about mono sources,
// since the channel count is now known.
TEST(SettingsDescriptionSource, FollowsTheOutputStreamOnceItIsSet) {
  testing::TemporaryFolder folder;
  AudioFile writer;
  writer.attachEncoderSettings(testing::customMp3Settings(0, 128, 2));
  writer.createForWriting(folder.file("out.mp3"));
  writer.setOutputStream(22050, 1);
  EXPECT_EQ(writer.settingsDescription(), "MPEG-2 Layer III, 128 kbit/s CBR, 22050 Hz, mono");
}

// No settings are attached, so setMp3Parameters alone shapes the description.
TEST(SettingsDescriptionSource, FollowsTheMp3ParametersWithoutAttachedSettings) {
  AudioFile writer;
  writer.setMp3Parameters(44100, 128, 2);
  EXPECT_EQ(writer.settingsDescription(),
            "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo (mono sources stay mono)");
}

// What the line of a constant-rate preset says of low-rate sources, against
// the frames such sources get.
TEST(SettingsDescriptionSource, APresetsLineTellsTheBitRateOfLowRateSourcesTruly) {
  // Each expected bit rate follows the Insane line: 320 kbit/s at 48000 Hz, 160 below 32,000 Hz
  // and 64 below 16,000 Hz. The 11025 Hz mono source must stay mono.
  const struct {
    int rate;
    int channels;
    int kbps;
    int mode;
  } sources[] = {{48000, 2, 320, MPG123_M_JOINT},
                 {22050, 2, 160, MPG123_M_JOINT},
                 {11025, 1, 64, MPG123_M_MONO}};
  testing::TemporaryFolder folder;
  for (const auto& source : sources) {
    SCOPED_TRACE(source.rate);
    // The same path is written on every round, and each writer commits before the next one opens
    // it.
    const std::string path = folder.file("insane.mp3");
    AudioFile writer;
    writer.attachEncoderSettings(preset(4));
    writer.createForWriting(path);
    writer.setOutputStream(source.rate, source.channels);
    // One second of audio at the source's rate and channel count.
    writer.writeBlock(testing::musicLikeSamples(source.rate, source.channels, source.rate));
    writer.commit();
    const auto frames = testing::readMpegFrames(path);
    // More than two frames are required, so the last frame, the one checked, is not also the
    // first.
    ASSERT_GT(frames.size(), 2u);
    EXPECT_EQ(frames.back().rate, source.rate);
    EXPECT_EQ(frames.back().bitrate, source.kbps);
    EXPECT_EQ(frames.back().mode, source.mode);
  }
}

// Every entry of the table, checked by what the frames it writes say.
class PresetOutput : public ::testing::TestWithParam<Mp3Preset> {};

TEST_P(PresetOutput, WritesFramesOfTheKindItPromises) {
  const Mp3Preset& entry = GetParam();
  testing::TemporaryFolder folder;
  const std::string path = folder.file("preset.mp3");
  // Two seconds of 44.1 kHz stereo, well over the ten frames asserted below.
  const auto source = testing::musicLikeSamples(44100, 2, 2 * 44100);
  AudioFile writer;
  writer.attachEncoderSettings(preset(entry.number));
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  writer.writeBlock(source);
  writer.commit();

  const auto frames = testing::readMpegFrames(path);
  ASSERT_GT(frames.size(), 10u);
  std::set<int> bitrates;
  for (const auto& frame : frames) {
    bitrates.insert(frame.bitrate);
    EXPECT_EQ(frame.layer, 3);
    EXPECT_EQ(frame.rate, 44100);
  }
  // A preset counts as constant when its kind is constantBitrate, or when it is the named Insane
  // preset, which writes 320 kbit/s. Every other entry must show at least two different bit rates
  // across its frames.
  const bool constant = entry.kind == Mp3PresetKind::constantBitrate ||
                        (entry.kind == Mp3PresetKind::namedPreset && entry.name == "Insane");
  if (constant) {
    // For a constantBitrate entry, value holds the bit rate in kbit/s.
    const int kbps = entry.kind == Mp3PresetKind::constantBitrate ? entry.value : 320;
    EXPECT_EQ(bitrates, std::set<int>{kbps});
  } else {
    EXPECT_GT(bitrates.size(), 1u) << "a variable bit rate preset wrote constant frames";
  }
  // The decoded length must equal the 88,200 source frames exactly, with encoder delay and padding
  // removed.
  EXPECT_EQ(testing::readAllFrames(path).frames(), 2 * 44100);
}

// One instance per table entry, named Preset plus the entry's number. The uniqueness that
// PresetTable checks keeps these test names distinct.
INSTANTIATE_TEST_SUITE_P(EveryPreset, PresetOutput, ::testing::ValuesIn(mp3Presets()),
                         [](const auto& info) {
                           return "Preset" + std::to_string(info.param.number);
                         });

// The unknown preset falls back to the custom values even though the stream is 44100 Hz stereo. So
// the writer has to resample to 22050 Hz and mix down to mono.
TEST(PresetOutputUnknown, AnUnknownPresetNumberWritesTheCustomValues) {
  testing::TemporaryFolder folder;
  const std::string path = folder.file("unknown.mp3");
  Mp3EncoderSettings settings = testing::customMp3Settings(22050, 64, 1, 0);
  settings.setPreset(999);
  AudioFile writer;
  writer.attachEncoderSettings(settings);
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  writer.writeBlock(testing::musicLikeSamples(44100, 2, 44100));
  writer.commit();

  const auto frames = testing::readMpegFrames(path);
  ASSERT_GT(frames.size(), 2u);
  // The second frame is checked, past the first frame of the file.
  EXPECT_EQ(frames[1].rate, 22050);
  EXPECT_EQ(frames[1].bitrate, 64);
  EXPECT_EQ(frames[1].mode, MPG123_M_MONO);
}

// A duplicate number makes set::insert report false. The smallest number must be 1, and
// findMp3Preset(0) must find no entry.
TEST(PresetTable, NumbersAreUniqueAndStartAtOne) {
  std::set<int> numbers;
  for (const auto& entry : mp3Presets()) {
    EXPECT_TRUE(numbers.insert(entry.number).second) << entry.number;
    EXPECT_FALSE(entry.name.empty());
    EXPECT_FALSE(entry.description.empty());
  }
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(findMp3Preset(0), nullptr);
}

}  // namespace
}  // namespace tonvale::audio
