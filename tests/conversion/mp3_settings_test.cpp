#include "kestra/conversion/mp3_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>

#include "tests/support/scripted_desktop.h"

namespace tonvale {
namespace {

constexpr const char* indexError = "Error in the frequency";

struct IndexCase {
  std::int16_t index;
  std::int32_t expected;  // 0 together with the message for an index outside the table
};

void expectIndexError(const testing::ScriptedDesktop& desktop, std::int16_t index) {
  ASSERT_EQ(desktop.messages.size(), 1u) << "index " << index;
  EXPECT_EQ(desktop.messages[0].text, indexError);
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
}

TEST(SamplingFrequencyTable, GivesHzForZeroToEightAndTheMessageOtherwise) {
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

// Every property of the settings object, to see which ones a call wrote.
auto snapshot(const audio::Mp3EncoderSettings& s) {
  return std::make_tuple(s.preset(), s.channelMode(), s.furtherParameter(), s.samplingFrequency(),
                         s.channels(), s.bitrate());
}

// Values no call below writes, so that an untouched property shows.
audio::Mp3EncoderSettings markedSettings() {
  audio::Mp3EncoderSettings s;
  s.setPreset(-5);
  s.setChannelMode(77);
  s.setFurtherParameter(-3);
  s.setSamplingFrequency(12345);
  s.setChannels(7);
  s.setBitrate(999);
  return s;
}

// What the writer describes with these settings attached: the way to see
// which settings the writer holds.
std::string descriptionWith(const audio::Mp3EncoderSettings& settings) {
  audio::AudioFile writer;
  writer.attachEncoderSettings(settings);
  return writer.settingsDescription();
}

struct ApplyCase {
  const char* name;
  std::int16_t presetType, samplingIndex, channelMode, bitrateIndex;
  std::tuple<std::int16_t, std::int32_t, std::int16_t, std::int32_t, std::int16_t, std::int32_t>
      expected;  // preset, channel mode, further parameter, Hz, channels, kbit/s
  int messages;
};

TEST(ApplyMp3Settings, WritesOnlyWhatTheSettingsCallForAndAttachesTheResult) {
  const ApplyCase cases[] = {
      {"preset: only the preset is written", 3, 4, 0, 9, {3, 77, -3, 12345, 7, 999}, 0},
      {"preset ignores bad indices", 1001, 99, 1, 99, {1001, 77, -3, 12345, 7, 999}, 0},
      {"mono: channel count 1, channel mode left", 0, 4, 0, 9, {0, 77, 9, 22050, 1, 128}, 0},
      {"stereo: channel count 2, then the mode", 0, 7, 1, -9, {0, 1, -9, 44100, 2, 128}, 0},
      {"bad indices give 0 and two messages", 0, 9, 3, 15, {0, 3, 15, 0, 2, 0}, 2},
      {"a negative preset counts as custom", -1, 8, 2, 14, {-1, 2, 14, 48000, 2, 320}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.mp3PresetType = c.presetType;
    settings.mp3SamplingFreq = c.samplingIndex;
    settings.mp3ChannelMode = c.channelMode;
    settings.mp3BitRateQuality = c.bitrateIndex;
    audio::Mp3EncoderSettings encoderSettings = markedSettings();
    audio::AudioFile writer;
    testing::ScriptedDesktop desktop;

    applyMp3Settings(settings, encoderSettings, writer, desktop);

    EXPECT_EQ(snapshot(encoderSettings), c.expected);
    EXPECT_EQ(desktop.messages.size(), static_cast<std::size_t>(c.messages));
    EXPECT_EQ(writer.settingsDescription(), descriptionWith(encoderSettings));
  }
}

TEST(ApplyMp3Settings, CustomValuesCountAgainAfterAPresetWasAttached) {
  Settings settings;
  settings.mp3PresetType = 1001;
  audio::Mp3EncoderSettings encoderSettings;
  audio::AudioFile writer;
  testing::ScriptedDesktop desktop;
  applyMp3Settings(settings, encoderSettings, writer, desktop);
  const std::string presetDescription = writer.settingsDescription();

  settings.mp3PresetType = 0;
  settings.mp3SamplingFreq = 4;
  settings.mp3ChannelMode = 0;
  settings.mp3BitRateQuality = 6;
  applyMp3Settings(settings, encoderSettings, writer, desktop);

  audio::Mp3EncoderSettings custom;
  custom.setSamplingFrequency(22050);
  custom.setChannels(1);
  custom.setBitrate(64);
  EXPECT_NE(writer.settingsDescription(), presetDescription);
  EXPECT_EQ(writer.settingsDescription(), descriptionWith(custom));
}

}  // namespace
}  // namespace tonvale
