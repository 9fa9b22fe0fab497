#include "audiofile/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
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

// The RIFF and data sizes are 32-bit counts of bytes. The room left beside
// the audio covers the header and the INFO text, whose fields are cut to a
// few KB each.
constexpr std::uint64_t riffSizeLimit = 0xFFFFFFFFu;
constexpr std::uint64_t headerRoom = std::uint64_t{1} << 20;

// An RF64 file is chosen a little below the limit, so that an expectation
// slightly short of what arrives (a resampler's last frames) still fits.
constexpr std::uint64_t rf64Margin = std::uint64_t{64} << 20;

class WavWriter final : public AudioWriter {
 public:
  // `dataLimit`: the audio bytes the file may take; 0 for no limit (RF64).
  WavWriter(TemporaryOutput& output, SndfileHandle file, int channels, std::uint64_t dataLimit)
      : output_(output),
        file_(std::move(file)),
        channels_(static_cast<std::size_t>(channels)),
        dataLimit_(dataLimit) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    const std::uint64_t bytes = std::uint64_t{frames} * channels_ * sizeof(short);
    if (dataLimit_ != 0 && dataBytes_ + bytes > dataLimit_) failTooLarge();
    dataBytes_ += bytes;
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

  [[noreturn]] void failTooLarge() {
    throwAudioError(error_number::overflow,
                    "Cannot write \"" + output_.destination() +
                        "\": its audio passes the 4 GiB a WAV file can hold, which was not "
                        "foreseen when the file was begun. The file was not written.");
  }

  TemporaryOutput& output_;
  SndfileHandle file_;
  std::size_t channels_;
  std::uint64_t dataLimit_;
  std::uint64_t dataBytes_ = 0;
  std::vector<short> pcm_;
};

}  // namespace

std::string describeWavOutput(int samplingRate, int channels) {
  const std::string layout = channels == 1   ? "mono"
                             : channels == 2 ? "stereo"
                                             : std::to_string(channels) + " channels";
  return "16-bit PCM, " + groupedNumberText(samplingRate) + " Hz, " + layout;
}

std::uint64_t plainWavDataLimit() {
  return riffSizeLimit - headerRoom;
}

std::unique_ptr<AudioWriter> openWavWriter(TemporaryOutput& output, int samplingRate, int channels,
                                           const TagSet& tags, std::int64_t expectedFrames) {
  const std::uint64_t expectedBytes = expectedFrames > 0
                                          ? static_cast<std::uint64_t>(expectedFrames) *
                                                static_cast<std::uint64_t>(channels) * sizeof(short)
                                          : 0;
  const bool rf64 = expectedBytes + rf64Margin > plainWavDataLimit();
  SF_INFO info{};
  info.samplerate = samplingRate;
  info.channels = channels;
  info.format = (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
  SndfileHandle file(sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE));
  if (file && rf64) sf_command(file.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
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
  return std::make_unique<WavWriter>(output, std::move(file), channels,
                                     rf64 ? 0 : plainWavDataLimit());
}

}  // namespace tonvale::audio
