#include "audiofile/wav_writer.h"

#include <sndfile.h>

#include <cerrno>
#include <string>

#include "audiofile/audio_errors.h"

namespace tonvale::audio {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

class WavWriter final : public AudioWriter {
 public:
  WavWriter(TemporaryOutput& output, SndfileHandle file)
      : output_(output), file_(std::move(file)) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    errno = 0;
    const sf_count_t count = static_cast<sf_count_t>(frames);
    if (sf_writef_float(file_.get(), samples, count) != count) fail();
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
    throwAudioError(audio_error::fileAccess, "Cannot write \"" + output_.destination() +
                                                 "\": " + sf_strerror(file_.get()) + ".");
  }

  TemporaryOutput& output_;
  SndfileHandle file_;
};

}  // namespace

std::unique_ptr<AudioWriter> openWavWriter(TemporaryOutput& output, int samplingRate,
                                           int channels) {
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
  sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return std::make_unique<WavWriter>(output, std::move(file));
}

}  // namespace tonvale::audio
