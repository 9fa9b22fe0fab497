#include "audiofile/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "audiofile/audio_errors.h"
#include "audiofile/sndfile_handle.h"
#include "audiofile/tags/riff_info.h"
#include "common/run_time_error.h"
#include "common/text_conversion.h"

namespace tonvale::audio {
namespace {

// Float to 16-bit PCM the way libsndfile's clipping mode scales (±1.0 spans
// the full 16-bit range), in a plain loop the compiler can vectorise, several
// times faster than libsndfile's conversion; out-of-range values clip, never
// wrap, and NaN becomes silence.
void toPcm16(const float* in, std::size_t count, short* out) {
  for (std::size_t i = 0; i < count; ++i) {
    float scaled = std::min(std::max(in[i] * 32768.0f, -32768.0f), 32767.0f);
    scaled = scaled == scaled ? scaled : 0.0f;  // only NaN differs from itself
    out[i] = static_cast<short>(static_cast<int>(scaled + std::copysign(0.5f, scaled)));
  }
}

class WavWriter final : public AudioWriter {
 public:
  WavWriter(TemporaryOutput& output, SndfileHandle file, int channels)
      : output_(output), file_(std::move(file)), channels_(static_cast<std::size_t>(channels)) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    pcm_.resize(frames * channels_);
    toPcm16(samples, pcm_.size(), pcm_.data());
    errno = 0;
    const sf_count_t count = static_cast<sf_count_t>(frames);
    if (sf_writef_short(file_.get(), pcm_.data(), count) != count) fail();
    output_.startWriteBack();
  }

  void finish() override {
    errno = 0;
    // Closing writes the final chunk sizes into the header; the descriptor
    // stays open for the temporary output to sync and rename.
    if (sf_close(file_.release()) != 0) fail();
  }

 private:
  [[noreturn]] void fail() {
    if (errno != 0) throwSystemError(errno, output_.destination(), "write");
    throwAudioError(error_number::pathFileAccess, "Cannot write \"" + output_.destination() +
                                                      "\": " + sf_strerror(file_.get()) + ".");
  }

  TemporaryOutput& output_;
  SndfileHandle file_;
  std::size_t channels_;
  std::vector<short> pcm_;
};

}  // namespace

std::string describeWavOutput(int samplingRate, int channels) {
  const std::string layout = channels == 1   ? "mono"
                             : channels == 2 ? "stereo"
                                             : std::to_string(channels) + " channels";
  return "16-bit PCM, " + groupedNumberText(samplingRate) + " Hz, " + layout;
}

std::unique_ptr<AudioWriter> openWavWriter(TemporaryOutput& output, int samplingRate, int channels,
                                           const TagSet& tags) {
  SF_INFO info{};
  info.samplerate = samplingRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndfileHandle file(sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE));
  if (!file) {
    throwAudioError(audio_error::invalidStream,
                    "Cannot write \"" + output.destination() + "\" as a WAV file at " +
                        std::to_string(samplingRate) + " Hz with " + std::to_string(channels) +
                        " channels: " + sf_strerror(nullptr) + ".");
  }
  if (!writeRiffInfo(file.get(), tags)) {
    throwAudioError(error_number::pathFileAccess, "Cannot write the title and artist text into \"" +
                                                      output.destination() +
                                                      "\": " + sf_strerror(file.get()) + ".");
  }
  return std::make_unique<WavWriter>(output, std::move(file), channels);
}

}  // namespace tonvale::audio
