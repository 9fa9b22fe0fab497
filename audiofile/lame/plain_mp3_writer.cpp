#include "audiofile/lame/plain_mp3_writer.h"

#include <algorithm>
#include <vector>

#include "audiofile/lame/id3v2_tag.h"
#include "audiofile/lame/lame_encoding.h"
#include "audiofile/lame/lame_header_frame.h"
#include "audiofile/lame/stereo_mixdown.h"

namespace tonvale::audio::lame {
namespace {

class PlainMp3Writer final : public AudioWriter {
 public:
  PlainMp3Writer(TemporaryOutput& output, LameHandle lame, int channels,
                 std::optional<ReplayGain> replayGain)
      : output_(output),
        lame_(std::move(lame)),
        channels_(channels),
        replayGain_(std::move(replayGain)),
        headerAt_(output.position()) {}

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
    checkLameResult(flushEncoder(lame_.get(), encoded_), output_.destination());
    output_.write(encoded_.data(), encoded_.size());
    std::vector<std::uint8_t> header = lameHeaderFrame(lame_.get());
    if (header.empty()) return;
    // A frame LAME made is always one putReplayGain understands; should it
    // not be, the ID3v2 tag still carries the figures.
    if (replayGain_) (void)putReplayGain(header, *replayGain_);
    output_.writeAt(header.data(), header.size(), headerAt_);
  }

 private:
  void encode(const float* samples, std::size_t frames) {
    const float* input = samples;
    if (channels_ > 2) {
      mixDownToStereo(samples, frames, channels_, stereo_);
      input = stereo_.data();
    }
    checkLameResult(encodeFrames(lame_.get(), input, frames, std::min(channels_, 2), encoded_),
                    output_.destination());
    if (!wroteAny_ && !encoded_.empty()) {
      // An ID3v2 tag LAME writes itself comes first; the header frame follows it.
      wroteAny_ = true;
      headerAt_ +=
          static_cast<long long>(id3v2TagSize(encoded_.data(), encoded_.size()).value_or(0));
    }
    output_.write(encoded_.data(), encoded_.size());
  }

  TemporaryOutput& output_;
  LameHandle lame_;
  int channels_;
  std::optional<ReplayGain> replayGain_;
  long long headerAt_;  // where the stream's first frame, LAME's header frame, is
  bool wroteAny_ = false;
  std::vector<unsigned char> encoded_;
  std::vector<float> stereo_;
};

}  // namespace

std::unique_ptr<AudioWriter> openPlainMp3Writer(TemporaryOutput& output, LameHandle encoder,
                                                int channels,
                                                const std::optional<ReplayGain>& replayGain) {
  return std::make_unique<PlainMp3Writer>(output, std::move(encoder), channels, replayGain);
}

}  // namespace tonvale::audio::lame
