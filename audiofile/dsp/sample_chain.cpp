#include "audiofile/dsp/sample_chain.h"

namespace tonvale::audio {

void SampleChain::add(std::unique_ptr<SampleStage> stage) {
  rate_ = stage->outputRate(rate_);
  channels_ = stage->outputChannels(channels_);
  stages_.push_back(std::move(stage));
}

std::span<const float> SampleChain::process(std::span<const float> input) {
  for (const auto& stage : stages_) input = stage->process(input);
  return input;
}

std::span<const float> SampleChain::flush() {
  flushed_.clear();
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    // The tail gathered so far runs through this stage first, then the
    // stage's own tail joins it.
    std::span<const float> passed = stages_[i]->process(flushed_);
    std::vector<float> next(passed.begin(), passed.end());
    const std::span<const float> tail = stages_[i]->flush();
    next.insert(next.end(), tail.begin(), tail.end());
    flushed_ = std::move(next);
  }
  return flushed_;
}

}  // namespace tonvale::audio
