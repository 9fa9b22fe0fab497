/*
 * Wraps an AudioWriter so that interleaved samples pass through a SampleChain before the writer
 * sees them. writeFrames feeds the chain and forwards what it returns, and finish drains the
 * chain's remainder before finishing the inner writer. abandon goes straight to the inner writer.
 */
#include "audiofile/staged_writer.h"

#include <span>
#include <utility>

namespace tonvale::audio {
namespace {

class StagedWriter final : public AudioWriter {
 public:
  StagedWriter(SampleChain chain, std::unique_ptr<AudioWriter> writer)
      : chain_(std::move(chain)),
        writer_(std::move(writer)),
        inputChannels_(static_cast<std::size_t>(chain_.inputChannels())),
        outputChannels_(static_cast<std::size_t>(chain_.outputChannels())) {}

  void writeFrames(const float* samples, std::size_t frames) override {
    // Input floats are frames times the chain's input channels; the output may differ in channel
    // count and in length.
    pass(chain_.process({samples, frames * inputChannels_}));
  }

  void finish() override {
    pass(chain_.flush());
    writer_->finish();
  }

  void abandon() noexcept override { writer_->abandon(); }

 private:
  void pass(std::span<const float> samples) {
    // Output is counted in output-channel frames, e.g. 11 floats over 2 channels make 5 frames; no
    // output writes nothing.
    const std::size_t frames = samples.size() / outputChannels_;
    if (frames > 0) writer_->writeFrames(samples.data(), frames);
  }

  SampleChain chain_;
  std::unique_ptr<AudioWriter> writer_;
  std::size_t inputChannels_;
  std::size_t outputChannels_;
};

}  // namespace

std::unique_ptr<AudioWriter> openStagedWriter(SampleChain chain,
                                              std::unique_ptr<AudioWriter> writer) {
  return std::make_unique<StagedWriter>(std::move(chain), std::move(writer));
}

}  // namespace tonvale::audio
