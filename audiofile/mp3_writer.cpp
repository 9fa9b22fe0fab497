#include "audiofile/mp3_writer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audiofile/dsp/sample_chain.h"
#include "audiofile/dsp/soxr_resampler.h"
#include "audiofile/dsp/stereo_mix.h"
#include "audiofile/lame/parallel_mp3_writer.h"
#include "audiofile/lame/plain_mp3_writer.h"
#include "audiofile/lame_configuration.h"
#include "audiofile/mp3_encoder_threads.h"
#include "audiofile/staged_writer.h"
#include "audiofile/tags/apic_frame.h"
#include "audiofile/tags/id3_writing.h"
#include "audiofile/tags/replay_gain_frames.h"

namespace tonvale::audio {
namespace {

// Closes the stream with the ID3v1 tag once the encoder has written its last
// frame and its header frame.
class Id3v1Closing final : public AudioWriter {
 public:
  Id3v1Closing(std::unique_ptr<AudioWriter> audio, TemporaryOutput& output,
               std::vector<unsigned char> tag)
      : audio_(std::move(audio)), output_(output), tag_(std::move(tag)) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    audio_->writeFrames(samples, frames);
  }

  void finish() override {
    audio_->finish();
    output_.write(tag_.data(), tag_.size());
  }

  void abandon() noexcept override { audio_->abandon(); }

 private:
  std::unique_ptr<AudioWriter> audio_;
  TemporaryOutput& output_;
  std::vector<unsigned char> tag_;
};

// Where the settings ask for another rate than the input's, the input is
// resampled here, once and in order, and LAME encodes at its input rate: its
// own resampler would keep the stream on one encoder, as segments resampled
// apart do not line up with the frames. The same resampled samples reach a
// single encoder and the segment encoders alike. `chain` gets the stages.
LameHandle encoderAtItsOwnRate(const Mp3EncoderSettings& settings, int samplingRate, int channels,
                               const std::string& destination, SampleChain& chain) {
  const int encoderChannels = std::min(channels, 2);
  LameHandle lame = makeLameEncoder(settings, samplingRate, encoderChannels, destination);
  const int encoderRate = lame_get_out_samplerate(lame.get());
  if (encoderRate == samplingRate) return lame;
  // The same settings for input at the rate LAME chose keep that rate.
  LameHandle atItsRate = makeLameEncoder(settings, encoderRate, encoderChannels, destination);
  if (lame_get_out_samplerate(atItsRate.get()) != encoderRate) return lame;
  if (channels > 2) chain.add(std::make_unique<StereoMix>(channels));
  chain.add(std::make_unique<SoxrResampler>(samplingRate, encoderRate, encoderChannels,
                                            ResamplingQuality::high));
  return atItsRate;
}

}  // namespace

std::unique_ptr<AudioWriter> openMp3Writer(TemporaryOutput& output,
                                           const Mp3EncoderSettings& settings, int samplingRate,
                                           int channels, const TagSet& tags) {
  SampleChain chain(samplingRate, channels);
  LameHandle lame =
      encoderAtItsOwnRate(settings, samplingRate, channels, output.destination(), chain);
  const int rate = chain.outputRate();
  const int encoderInput = chain.outputChannels();

  // The ID3v2 tag opens the file; both writers start the audio, with LAME's
  // header frame first, at the output's position after it.
  std::vector<unsigned char> id3v1;
  if (!tags.empty()) {
    setId3Tags(lame.get(), tags);
    std::vector<unsigned char> id3v2 = id3v2TagBytes(lame.get());
    if (tags.cover()) id3v2 = withApicFrame(std::move(id3v2), *tags.cover());
    if (tags.replayGain()) id3v2 = withReplayGainFrames(std::move(id3v2), *tags.replayGain());
    output.write(id3v2.data(), id3v2.size());
    id3v1 = id3v1TagBytes(lame.get());
  }

  std::unique_ptr<AudioWriter> writer;
  const Mp3Parallelism parallelism = mp3Parallelism();
  if (parallelism.encoders > 1 && lame::joinableEncoder(lame.get(), rate)) {
    writer = lame::openParallelMp3Writer(output, settings, rate, encoderInput, std::move(lame),
                                         parallelism, tags.replayGain());
  } else {
    writer = lame::openPlainMp3Writer(output, std::move(lame), encoderInput, tags.replayGain());
  }
  if (!chain.empty()) writer = openStagedWriter(std::move(chain), std::move(writer));
  if (id3v1.empty()) return writer;
  return std::make_unique<Id3v1Closing>(std::move(writer), output, std::move(id3v1));
}

}  // namespace tonvale::audio
