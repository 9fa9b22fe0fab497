#pragma once

#include <memory>

#include "audiofile/audio_writer.h"
#include "audiofile/dsp/sample_chain.h"

namespace tonvale::audio {

// Runs the samples through `chain` before `writer` gets them, in order, on
// the calling thread: every sample passes one chain, however the writer
// shares the work out afterwards. finish() drains the chain into the writer
// first. `writer` takes the chain's output layout.
[[nodiscard]] std::unique_ptr<AudioWriter> openStagedWriter(SampleChain chain,
                                                            std::unique_ptr<AudioWriter> writer);

}  // namespace tonvale::audio
