/*
 * Estimates how much an MP3 encoding changes loudness. The samples are measured, encoded in memory
 * with the shared LAME helpers, decoded with libmpg123's feed interface, and measured again. The
 * result is the difference of the two integrated loudness values. Bad input, a non-finite figure,
 * or any failure of the encoder or decoder yields 0.
 */
#include "audiofile/lame/loudness_probe.h"

#include <mpg123.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "audiofile/dsp/loudness_meter.h"
#include "audiofile/lame/lame_encoding.h"
#include "audiofile/lame_configuration.h"

namespace tonvale::audio::lame {
namespace {

// Lets unique_ptr free the decoder on every return path.
struct DecoderDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// The loudness of the MP3 stream `bytes` as libmpg123 decodes it; nothing
// when it cannot.
std::optional<double> decodedLoudness(const std::vector<unsigned char>& bytes) {
  int error = MPG123_OK;
  const std::unique_ptr<mpg123_handle, DecoderDeleter> decoder(mpg123_new(nullptr, &error));
  if (!decoder) return std::nullopt;
  mpg123_handle* handle = decoder.get();
  // Float output is forced so that the format check below can require 32-bit float.
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
  // The whole stream is fed at once, so once it is used up mpg123_read reports NEED_MORE, which
  // ends the loop like DONE.
  if (mpg123_open_feed(handle) != MPG123_OK ||
      mpg123_feed(handle, bytes.data(), bytes.size()) != MPG123_OK)
    return std::nullopt;
  std::optional<LoudnessMeter> meter;
  std::vector<float> block(16384);
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(handle, block.data(), block.size() * sizeof(float), &done);
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK ||
          encoding != MPG123_ENC_FLOAT_32)
        return std::nullopt;
      // Rate and channels come from the decoded stream, not from the caller.
      meter.emplace(static_cast<int>(rate), channels);
      continue;
    }
    // done counts bytes, so it is divided by sizeof(float) to get samples.
    if (meter && done > 0)
      meter->measure(std::span<const float>(block.data(), done / sizeof(float)));
    if (result == MPG123_OK) continue;
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
    return std::nullopt;
  }
  // A stream that never announced a format has no loudness.
  if (!meter) return std::nullopt;
  return meter->figures().integratedLufs;
}

}  // namespace

double mp3LoudnessChange(const Mp3EncoderSettings& settings, int rate, int channels,
                         std::span<const float> samples) {
  // Only mono or stereo input is probed.
  if (channels < 1 || channels > 2 || samples.empty()) return 0;
  LoudnessMeter source(rate, channels);
  source.measure(samples);
  const double before = source.figures().integratedLufs;
  if (!std::isfinite(before)) return 0;
  try {
    const LameHandle encoder = makeLameEncoder(settings, rate, channels, "the loudness probe");
    std::vector<unsigned char> stream;
    std::vector<unsigned char> encoded;
    // samples.size() divided by channels gives interleaved frames; a trailing partial frame is
    // dropped.
    const auto frames = samples.size() / static_cast<std::size_t>(channels);
    if (encodeFrames(encoder.get(), samples.data(), frames, channels, encoded) < 0) return 0;
    // encodeFrames' output is copied out before flushEncoder reuses `encoded`.
    stream.insert(stream.end(), encoded.begin(), encoded.end());
    if (flushEncoder(encoder.get(), encoded) < 0) return 0;
    stream.insert(stream.end(), encoded.begin(), encoded.end());
    const std::optional<double> after = decodedLoudness(stream);
    if (!after || !std::isfinite(*after)) return 0;
    return *after - before;
  } catch (...) {
    // A probe that cannot run foresees nothing; the output itself says why
    // the encoder refuses.
    return 0;
  }
}

}  // namespace tonvale::audio::lame
