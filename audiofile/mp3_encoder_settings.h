#pragma once

#include <cstdint>

namespace tonvale::audio {

// Channel modes of Mp3EncoderSettings::channelMode() when the channel count is
// 2; any other value (the stored default is 100) means LAME's joint stereo. A
// channel count of 1 always means mono.
namespace channel_mode {
inline constexpr int stereo = 1;
inline constexpr int jointStereo = 2;
inline constexpr int dualChannel = 3;
}  // namespace channel_mode

// The MP3 encoder settings: six properties the converter writes. A preset of 1
// or more selects an entry of the preset table (mp3_presets.h) and the other
// properties are not used; 0 or less, or a number the table lacks, means the
// custom values:
// - sampling frequency of the MP3 in Hz (LAME resamples); 0 keeps the
//   source's own frequency;
// - bit rate in kbit/s, constant; LAME rounds it to a rate the MPEG version
//   allows (see the writer's settingsDescription for the result);
// - channels: 1 makes a mono MP3; otherwise the channel mode decides:
//   1 stereo, 2 joint stereo, 3 dual channel, any other value (the stored
//   default is 100) LAME's usual joint stereo;
// - the further parameter is stored and handed back, but the encoder does not
//   use it (the converter gives it the bit-rate index, which the bit rate
//   already carries);
// - quality, LAME's choice of algorithms from 0 (best, slowest) to 9
//   (fastest); a value outside is brought to the nearer end, and a negative
//   one until set means LAME's own default.
class Mp3EncoderSettings {
 public:
  void setPreset(std::int16_t preset) { preset_ = preset; }
  void setChannelMode(std::int32_t mode) { channelMode_ = mode; }
  void setFurtherParameter(std::int16_t value) { furtherParameter_ = value; }
  void setSamplingFrequency(std::int32_t hz) { samplingFrequency_ = hz; }
  void setChannels(std::int16_t count) { channels_ = count; }
  void setBitrate(std::int32_t kbps) { bitrate_ = kbps; }
  void setQuality(std::int16_t quality) { quality_ = quality; }

  [[nodiscard]] std::int16_t preset() const { return preset_; }
  [[nodiscard]] std::int32_t channelMode() const { return channelMode_; }
  [[nodiscard]] std::int16_t furtherParameter() const { return furtherParameter_; }
  [[nodiscard]] std::int32_t samplingFrequency() const { return samplingFrequency_; }
  [[nodiscard]] std::int16_t channels() const { return channels_; }
  [[nodiscard]] std::int32_t bitrate() const { return bitrate_; }
  [[nodiscard]] std::int16_t quality() const { return quality_; }

 private:
  std::int16_t preset_ = 0;
  std::int32_t channelMode_ = 0;
  std::int16_t furtherParameter_ = 0;
  std::int32_t samplingFrequency_ = 0;  // 0: the source's own frequency
  std::int16_t channels_ = 2;
  std::int32_t bitrate_ = 128;
  std::int16_t quality_ = -1;  // LAME's own
};

}  // namespace tonvale::audio
