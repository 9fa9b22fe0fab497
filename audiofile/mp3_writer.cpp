#include "audiofile/mp3_writer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/tags/id3_writing.h"
#include "common/run_time_error.h"

namespace tonvale::audio {
namespace {

// LAME's own bound on the output of one call (lame.h).
std::size_t worstCaseBytes(std::size_t frames) {
  return frames + frames / 4 + 7200;
}

class Mp3Writer final : public AudioWriter {
 public:
  Mp3Writer(TemporaryOutput& output, LameHandle lame, int channels, const TagSet& tags)
      : output_(output), lame_(std::move(lame)), channels_(channels) {
    writeLeadingTags(tags);
  }

  void writeFrames(const float* samples, std::size_t frames) override {
    // Bounded pieces keep the int arguments of LAME in range and the buffers
    // small whatever block size the caller uses.
    constexpr std::size_t piece = 65536;
    while (frames > 0) {
      const std::size_t count = std::min(frames, piece);
      encode(samples, count);
      samples += count * static_cast<std::size_t>(channels_);
      frames -= count;
    }
  }

  void finish() override {
    encoded_.resize(7200);
    const int flushed =
        lame_encode_flush(lame_.get(), encoded_.data(), static_cast<int>(encoded_.size()));
    check(flushed);
    output_.write(encoded_.data(), static_cast<std::size_t>(flushed));
    if (hasTags_) {
      const std::vector<unsigned char> v1 = id3v1TagBytes(lame_.get());
      output_.write(v1.data(), v1.size());
    }

    std::size_t tagSize = lame_get_lametag_frame(lame_.get(), encoded_.data(), encoded_.size());
    if (tagSize > encoded_.size()) {
      encoded_.resize(tagSize);
      tagSize = lame_get_lametag_frame(lame_.get(), encoded_.data(), encoded_.size());
    }
    // The header frame LAME reserved is the first frame of the audio.
    if (tagSize > 0) output_.writeAt(encoded_.data(), tagSize, audioStart_);
  }

 private:
  // Runs before the first audio frame: the ID3v2 tag opens the file and the
  // audio, with LAME's header frame first, starts right after it.
  void writeLeadingTags(const TagSet& tags) {
    if (tags.empty()) return;
    setId3Tags(lame_.get(), tags);
    hasTags_ = true;
    const std::vector<unsigned char> v2 = id3v2TagBytes(lame_.get());
    output_.write(v2.data(), v2.size());
    audioStart_ = static_cast<long long>(v2.size());
  }

  void encode(const float* samples, std::size_t frames) {
    encoded_.resize(worstCaseBytes(frames));
    const int size = static_cast<int>(encoded_.size());
    const int count = static_cast<int>(frames);
    int result = 0;
    if (channels_ == 1) {
      result = lame_encode_buffer_ieee_float(lame_.get(), samples, nullptr, count, encoded_.data(),
                                             size);
    } else if (channels_ == 2) {
      result = lame_encode_buffer_interleaved_ieee_float(lame_.get(), samples, count,
                                                         encoded_.data(), size);
    } else {
      mixDownToStereo(samples, frames);
      result = lame_encode_buffer_interleaved_ieee_float(lame_.get(), stereo_.data(), count,
                                                         encoded_.data(), size);
    }
    check(result);
    output_.write(encoded_.data(), static_cast<std::size_t>(result));
  }

  void mixDownToStereo(const float* samples, std::size_t frames) {
    stereo_.resize(frames * 2);
    const auto channels = static_cast<std::size_t>(channels_);
    const float leftShare = 1.0f / static_cast<float>((channels + 1) / 2);
    const float rightShare = 1.0f / static_cast<float>(channels / 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const float* in = samples + frame * channels;
      float left = 0.0f;
      float right = 0.0f;
      for (std::size_t channel = 0; channel < channels; channel += 2) left += in[channel];
      for (std::size_t channel = 1; channel < channels; channel += 2) right += in[channel];
      stereo_[2 * frame] = left * leftShare;
      stereo_[2 * frame + 1] = right * rightShare;
    }
  }

  void check(int result) const {
    if (result < 0) {
      throwAudioError(error_number::pathFileAccess, "The MP3 encoder failed while writing \"" +
                                                        output_.destination() + "\" (LAME error " +
                                                        std::to_string(result) + ").");
    }
  }

  TemporaryOutput& output_;
  LameHandle lame_;
  int channels_;
  bool hasTags_ = false;
  long long audioStart_ = 0;  // where the first audio frame begins
  std::vector<unsigned char> encoded_;
  std::vector<float> stereo_;
};

}  // namespace

std::unique_ptr<AudioWriter> openMp3Writer(TemporaryOutput& output,
                                           const Mp3EncoderSettings& settings, int samplingRate,
                                           int channels, const TagSet& tags) {
  LameHandle lame =
      makeLameEncoder(settings, samplingRate, std::min(channels, 2), output.destination());
  return std::make_unique<Mp3Writer>(output, std::move(lame), channels, tags);
}

}  // namespace tonvale::audio
