/*
 * Tests how the stored MP3 settings become encoder settings: the sampling-frequency and bit-rate
 * tables with their error message, and applyMp3Settings, judged by the MPEG frames the writer then
 * produces, with their modes read as mpg123 reports them. Every case uses a fresh ScriptedDesktop,
 * so the messages counted belong to that call alone. Preset types 18 and 1001 act as presets,
 * while 0 and -1 use the custom table values.
 */
#include "kestra/conversion/mp3_settings.h"

#include <gtest/gtest.h>

#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/audio_fixtures.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

// The same text serves for an out-of-range index in either table.
constexpr const char* indexError = "Error in the frequency";

struct IndexCase {
  std::int16_t index;
  std::int32_t expected;  // 0 together with the message for an index outside the table
};

// Exactly one OK message under the program caption; the index is printed on failure so the cases
// can be told apart.
void expectIndexError(const testing::ScriptedDesktop& desktop, std::int16_t index) {
  ASSERT_EQ(desktop.messages.size(), 1u) << "index " << index;
  EXPECT_EQ(desktop.messages[0].text, indexError);
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
}

TEST(SamplingFrequencyTable, GivesHzForZeroToEightAndTheMessageOtherwise) {
  // -1 and 9 sit just outside the table, and the int16 limits check that far-off indexes fail too.
  const IndexCase cases[] = {{0, 8000},  {1, 11025}, {2, 12000}, {3, 16000}, {4, 22050},
                             {5, 24000}, {6, 32000}, {7, 44100}, {8, 48000}, {-1, 0},
                             {9, 0},     {32767, 0}, {-8, 0},    {-32768, 0}};
  for (const auto& c : cases) {
    testing::ScriptedDesktop desktop;
    EXPECT_EQ(samplingFreqFromIndex(c.index, desktop), c.expected) << "index " << c.index;
    if (c.expected == 0)
      expectIndexError(desktop, c.index);
    else
      EXPECT_TRUE(desktop.messages.empty()) << "index " << c.index;
  }
}

TEST(BitrateTable, LooksUpTheAbsoluteValueAndHasNo40Or80) {
  // Index 3 gives 32 and 4 gives 48, 6 gives 64 and 7 gives 96, so 40 and 80 are skipped. A
  // negative index reads the entry of its absolute value, so -9 gives the same as 9.
  const IndexCase cases[] = {{0, 8},    {1, 16},   {2, 24},    {3, 32},    {4, 48},    {5, 56},
                             {6, 64},   {7, 96},   {8, 112},   {9, 128},   {10, 160},  {11, 192},
                             {12, 224}, {13, 256}, {14, 320},  {-9, 128},  {-14, 320}, {-1, 16},
                             {15, 0},   {-15, 0},  {32767, 0}, {-32768, 0}};
  for (const auto& c : cases) {
    testing::ScriptedDesktop desktop;
    EXPECT_EQ(bitrateFromIndex(c.index, desktop), c.expected) << "index " << c.index;
    if (c.expected == 0)
      expectIndexError(desktop, c.index);
    else
      EXPECT_TRUE(desktop.messages.empty()) << "index " << c.index;
  }
}

// What the writer describes with these settings attached.
std::string descriptionWith(const audio::Mp3EncoderSettings& settings) {
  // A fresh writer, so nothing attached earlier shows in the description.
  audio::AudioFile writer;
  writer.attachEncoderSettings(settings);
  return writer.settingsDescription();
}

// One second of stereo 44.1 kHz music encoded through the writer as the
// settings left it: the frames show what a listener's player gets.
std::vector<testing::MpegFrame> framesWrittenBy(audio::AudioFile& writer, const std::string& path) {
  writer.createForWriting(path);
  writer.setOutputStream(44100, 2);
  writer.writeBlock(testing::musicLikeSamples(44100, 2, 44100));
  writer.commit();
  // Every frame is returned so the caller can check that none of them departs from the settings.
  return testing::readMpegFrames(path);
}

struct EncodedCase {
  const char* name;
  std::int16_t presetType, samplingIndex, channelMode, bitrateIndex;
  int rate;     // Hz of the MP3
  int bitrate;  // kbit/s of its frames
  int mode;     // mpg123_mode
  std::size_t messages;
};

TEST(ApplyMp3Settings, TheWriterEncodesWhatTheSettingsSay) {
  // Preset 18 gives 44100 Hz, 128 kbit/s and joint stereo even though indexes 4 and 14 alone would
  // mean 22050 and 320. The custom rows show channel modes 0, 1, 2 and 3 as mono, stereo, joint
  // and dual, with 100 falling back to joint.
  const EncodedCase cases[] = {
      {"a preset leaves the custom values aside", 18, 4, 0, 14, 44100, 128, MPG123_M_JOINT, 0},
      {"mono at the tables' rate and bit rate", 0, 4, 0, 9, 22050, 128, MPG123_M_MONO, 0},
      {"stereo, the bit rate by its absolute index", 0, 7, 1, -9, 44100, 128, MPG123_M_STEREO, 0},
      {"dual channel", 0, 8, 3, 14, 48000, 320, MPG123_M_DUAL, 0},
      {"the stored default mode is joint stereo", 0, 6, 100, 11, 32000, 192, MPG123_M_JOINT, 0},
      {"a negative preset counts as custom", -1, 8, 2, 12, 48000, 224, MPG123_M_JOINT, 0},
  };
  testing::TemporaryFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.mp3PresetType = c.presetType;
    settings.mp3SamplingFreq = c.samplingIndex;
    settings.mp3ChannelMode = c.channelMode;
    settings.mp3BitRateQuality = c.bitrateIndex;
    audio::Mp3EncoderSettings encoderSettings;
    audio::AudioFile writer;
    testing::ScriptedDesktop desktop;

    // The settings are attached to writer, so framesWrittenBy needs no further setup.
    applyMp3Settings(settings, encoderSettings, writer, desktop);

    EXPECT_EQ(desktop.messages.size(), c.messages);
    const auto frames = framesWrittenBy(writer, folder.file("out.mp3"));
    // More than ten frames, so the per-frame checks cannot pass on a nearly empty stream.
    ASSERT_GT(frames.size(), 10u);
    for (const testing::MpegFrame& frame : frames) {
      ASSERT_EQ(frame.rate, c.rate);
      ASSERT_EQ(frame.bitrate, c.bitrate);
      ASSERT_EQ(frame.mode, c.mode);
    }
  }
}

TEST(ApplyMp3Settings, IndexesOutsideTheTablesAreToldAndTheSourceRateIsKept) {
  Settings settings;
  settings.mp3PresetType = 0;
  settings.mp3SamplingFreq = 9;
  settings.mp3ChannelMode = 1;
  settings.mp3BitRateQuality = 15;
  audio::Mp3EncoderSettings encoderSettings;
  audio::AudioFile writer;
  testing::ScriptedDesktop desktop;

  applyMp3Settings(settings, encoderSettings, writer, desktop);

  // One message for each index outside its table.
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0].text, indexError);
  EXPECT_EQ(desktop.messages[1].text, indexError);
  testing::TemporaryFolder folder;
  const auto frames = framesWrittenBy(writer, folder.file("out.mp3"));
  ASSERT_FALSE(frames.empty());
  // With no valid rate in the settings, the MP3 keeps the 44100 Hz that framesWrittenBy feeds in,
  // and channel mode 1 still gives stereo.
  EXPECT_EQ(frames.back().rate, 44100);
  EXPECT_EQ(frames.back().mode, MPG123_M_STEREO);
}

TEST(ApplyMp3Settings, CustomValuesCountAgainAfterAPresetWasAttached) {
  Settings settings;
  settings.mp3PresetType = 1001;
  audio::Mp3EncoderSettings encoderSettings;
  audio::AudioFile writer;
  testing::ScriptedDesktop desktop;
  applyMp3Settings(settings, encoderSettings, writer, desktop);
  // Recorded to show that the second call really changes what is attached.
  const std::string presetDescription = writer.settingsDescription();

  settings.mp3PresetType = 0;
  settings.mp3SamplingFreq = 4;
  settings.mp3ChannelMode = 0;
  settings.mp3BitRateQuality = 6;
  // The same encoderSettings object is reused, so the custom values have to replace the preset on
  // it.
  applyMp3Settings(settings, encoderSettings, writer, desktop);

  audio::Mp3EncoderSettings custom;
  // Indexes 4, 0 and 6 mean 22050 Hz, mono and 64 kbit/s, so a freshly built custom object should
  // describe the same settings.
  custom.setSamplingFrequency(22050);
  custom.setChannels(1);
  custom.setBitrate(64);
  EXPECT_NE(writer.settingsDescription(), presetDescription);
  EXPECT_EQ(writer.settingsDescription(), descriptionWith(custom));
}

}  // namespace
}  // namespace tonvale
