#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"

namespace tonvale::testing {

// Inputs that once hung or refused the converter, made here so that a test
// shows what each one holds. Small copies of them are also seeds of the fuzz
// targets (tests/fuzz/corpus/).

// 290 bytes: an 8 kHz mono 16-bit PCM WAV (106 frames) whose LIST/INFO chunk
// holds an "IKEY" sub-chunk announcing 0xFFFFFFF4 bytes. libsndfile 1.2's
// INFO parser adds that size to its count, which wraps, and jumps back to
// the list's start for ever.
[[nodiscard]] std::string wavWithRunawayInfoSubchunk();

// A 16-bit PCM WAV whose header announces `announcedBytes` of audio data
// while the file holds `presentBytes` of them (silence).
[[nodiscard]] std::string wavPromising(int rate, int channels, std::uint32_t announcedBytes,
                                       std::uint32_t presentBytes);

// An ID3v2.3 tag with a TIT2 frame `title` followed by `extraFrames` TXXX
// frames of 19 bytes each: 100,000 of them make a 1.9 MB tag.
[[nodiscard]] std::string id3v2TagWithFrames(const std::string& title, std::size_t extraFrames);

// One part of a joined MP3: music-like material at a rate and channel count.
struct Mp3Part {
  int rate;
  int channels;
  std::int64_t frames;
};

// MP3 parts made with the real encoder and joined byte for byte, as
// `cat a.mp3 b.mp3 > joined.mp3` joins them; each keeps its LAME header.
void writeJoinedMp3(const std::string& path, const std::vector<Mp3Part>& parts);

}  // namespace tonvale::testing
