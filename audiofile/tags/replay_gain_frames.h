#pragma once

#include <vector>

#include "audiofile/tags/replay_gain.h"

namespace tonvale::audio {

// `tag` (an ID3v2.3 tag as LAME makes it, empty for none) with the TXXX
// frames players read ReplayGain from: REPLAYGAIN_TRACK_GAIN and
// REPLAYGAIN_TRACK_PEAK, and the two REPLAYGAIN_ALBUM_ ones where `gain`
// has album figures.
[[nodiscard]] std::vector<unsigned char> withReplayGainFrames(std::vector<unsigned char> tag,
                                                              const ReplayGain& gain);

}  // namespace tonvale::audio
