#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tonvale::audio::riff {

// Reads up to `size` bytes at `offset` of the file being walked into `into`
// and returns how many it read: fewer only at the file's end.
using ReadAt =
    std::function<std::size_t(std::uint64_t offset, unsigned char* into, std::size_t size)>;

// A chunk the decoder is shown as padding: its name (four bytes, or sixteen
// in a Wave64 file) is read as the padding chunk's name instead.
struct HiddenChunk {
  std::uint64_t offset = 0;
  std::vector<unsigned char> name;
};

// What the walk found, and how the decoder (libsndfile) is to see the file
// so that everything it parses has been checked: it sees the first
// `visibleLength` bytes, with the hidden chunks renamed. Only the chunks the
// converter needs stay visible (the format, the audio, the INFO text and
// what RF64 sizes need); every other chunk, a second one of those, and a
// LIST chunk that does not hold are hidden, so a decoder's parser never
// meets a size that runs outside its chunk or a walk that stands still.
struct ChunkLayout {
  std::uint64_t visibleLength = 0;
  std::vector<HiddenChunk> hidden;

  std::uint64_t dataOffset = 0;
  // The audio data's size as the header announces it, and how much of it
  // the file holds. An open length (a header written before the recording
  // ended, by a program that could not go back) runs to the file's end.
  std::uint64_t dataAnnounced = 0;
  std::uint64_t dataPresent = 0;
  bool dataLengthOpen = false;

  // A LIST/INFO chunk that did not hold was hidden: its text is lost.
  bool damagedTextHidden = false;

  // Why the file cannot be read safely, in words for the user ("its 'fmt '
  // chunk at byte 12 announces ..."); empty when it can.
  std::string problem;

  [[nodiscard]] bool dataCutShort() const { return !dataLengthOpen && dataPresent < dataAnnounced; }
};

// Walks the chunks of a RIFF, RIFX, RF64/BW64 or Sony Wave64 file of
// `fileSize` bytes. Every step moves forward, and the number of chunks is
// bounded, so the walk ends quickly whatever the file holds.
[[nodiscard]] ChunkLayout walkChunks(std::uint64_t fileSize, const ReadAt& read);

// The most chunks a level of the walk accepts; real files have a few dozen.
inline constexpr std::size_t maxChunksPerLevel = 10000;

}  // namespace tonvale::audio::riff
