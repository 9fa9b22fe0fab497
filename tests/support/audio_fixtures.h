#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::testing {

// Deterministic material for codec tests: a few harmonics with slow vibrato
// and a little noise, around -10 dBFS, different in each channel.
[[nodiscard]] std::vector<float> musicLikeSamples(int rate, int channels, std::int64_t frames);

// Writes `samples` (interleaved) with libsndfile; `format` is a full libsndfile
// format such as SF_FORMAT_WAV | SF_FORMAT_PCM_16.
void writeWav(const std::string& path, int rate, int channels, const std::vector<float>& samples,
              int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16);

// Writes `samples` in any format libsndfile writes (FLAC, AIFF, CAF, Ogg
// Vorbis, Opus ...), with `tags` as the file's own text (Vorbis comments,
// AIFF NAME/AUTH chunks, WAV INFO) where the format holds them.
void writeSoundFile(const std::string& path, int rate, int channels,
                    const std::vector<float>& samples, int format, const audio::TagSet& tags = {});

// musicLikeSamples written as a WAV file.
void writeToneWav(const std::string& path, int rate, int channels, std::int64_t frames,
                  int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16);

void writeTextFile(const std::string& path, const std::string& text);
[[nodiscard]] std::string readFileBytes(const std::string& path);

// Everything AudioFile reads from `path`, in blocks of `blockSamples`.
struct DecodedAudio {
  int rate = 0;
  int channels = 0;
  std::int64_t length = 0;  // as the reader announced it
  std::vector<float> samples;
  [[nodiscard]] std::int64_t frames() const {
    return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
  }
};
[[nodiscard]] DecodedAudio readAllFrames(const std::string& path, std::size_t blockSamples = 8192);

// Encodes `samples` through AudioFile into `path` (.mp3 or .wav) and commits.
void writeThroughAudioFile(const std::string& path, int rate, int channels,
                           const std::vector<float>& samples, std::size_t blockSamples = 8192);

// Signal-to-noise ratio in dB of `decoded` against `reference` at the lag
// (within ±maxLag frames) where they match best.
[[nodiscard]] double snrAfterAlignment(const std::vector<float>& reference,
                                       const std::vector<float>& decoded, int channels,
                                       int maxLag = 3000);

// The MPEG audio frames of a file as libmpg123 parses them.
struct MpegFrame {
  int version = 0;  // 1, 2, or 25 for MPEG-2.5
  int layer = 0;
  int bitrate = 0;  // kbit/s
  int rate = 0;
  int mode = 0;  // mpg123_mode
};
[[nodiscard]] std::vector<MpegFrame> readMpegFrames(const std::string& path);

// A committed fixture in tests/fixtures.
[[nodiscard]] std::string fixturePath(const std::string& name);

// Custom MP3 settings (no preset): rate in Hz, bit rate in kbit/s, channel
// count and channel mode (100 is LAME's default joint stereo).
[[nodiscard]] inline audio::Mp3EncoderSettings customMp3Settings(int rate, int kbps, int channels,
                                                                 int mode = 100) {
  audio::Mp3EncoderSettings settings;
  settings.setSamplingFrequency(rate);
  settings.setBitrate(kbps);
  settings.setChannels(static_cast<std::int16_t>(channels));
  settings.setChannelMode(mode);
  return settings;
}

}  // namespace tonvale::testing
