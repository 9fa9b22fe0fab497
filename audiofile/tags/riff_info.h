#pragma once

#include <sndfile.h>

#include <string>

#include "audiofile/tags/riff_info_fit.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// The LIST/INFO text of an open WAV file (INAM, IART, IPRD, ICRD, ITRK, IGNR,
// ICMT) through libsndfile, and the track number from IPRT (read from the
// file at `path`) where ITRK gives none; text that is not UTF-8 is read as
// ISO 8859-1.
[[nodiscard]] TagSet readRiffInfo(SNDFILE* file, const std::string& path);

// Stores the fields as INFO text, UTF-8, cut as fitToRiffInfo cuts them,
// before the first frame is written. Returns false when libsndfile refuses
// one.
[[nodiscard]] bool writeRiffInfo(SNDFILE* file, const TagSet& tags);

}  // namespace tonvale::audio
