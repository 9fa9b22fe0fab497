#pragma once

#include <optional>
#include <string>

#include "audiofile/dsp/loudness_meter.h"
#include "audiofile/dsp/sample_chain.h"
#include "kestra/conversion/batch_albums.h"
#include "kestra/conversion/conversion_job.h"
#include "kestra/conversion/job_passes.h"

namespace tonvale {

// The stages that make of a source what the encoder will encode, as far as
// its loudness goes: more than two channels mixed to stereo, or to mono where
// the output keeps one channel (`keptChannels`). What a lossy encoder leaves
// out (an MP3's low-pass filter, masked noise) and its resampling are not
// foreseen: they take a few tenths of a LU at most at 128 kbit/s.
[[nodiscard]] audio::SampleChain encoderMeasuringChain(int rate, int channels, int keptChannels);

// Waits until the album of `sourcePath` is free (another file may be
// measuring it) and holds it; the event loop runs meanwhile. Nothing when
// the batch was cancelled first.
[[nodiscard]] std::optional<BatchAlbums::Hold> holdAlbum(BatchAlbums& albums,
                                                         const std::string& sourcePath,
                                                         ConversionContext& context);

// Measures every file of `album` as an output of the context's writer (its
// format, and the settings attached to it), one after another on readers of their own, and
// the album as a whole. `progressShare` is the share of the current file's
// progress the measuring counts for. A file that cannot be read is left out
// (its own job tells why); the album is measured once all are.
PassEnd measureAlbum(BatchAlbums::Album& album, ConversionContext& context, double progressShare);

}  // namespace tonvale
