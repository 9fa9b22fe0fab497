#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tonvale::testing {

// A batch made up from a seed: sources of both directions in two folders
// with names that meet (a.wav, a.mp3 and a.MP3; one name in both folders),
// missing, empty, broken and truncated ones among them, outputs that exist
// already, both output modes, and the MP3 and WAV options to use.
struct RandomBatch {
  enum class Kind { wav, mp3, mp2, missing, empty, broken, truncated, oldOutput };
  struct File {
    std::string path;
    Kind kind;
    int rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
  };

  std::uint32_t seed = 0;
  std::string root;
  std::vector<std::string> listed;  // in list order, each once
  std::vector<File> files;          // what is made on the disk before the batch
  bool besideSources = true;
  std::string outputFolder;  // when not beside the sources
  // The MP3 options: 0 custom 44,100 Hz, 128 kbit/s, joint stereo; 1 the
  // preset Standard; 2 custom 22,050 Hz, 64 kbit/s, mono.
  int mp3Choice = 0;
  bool cdQuality = false;
  bool normalize = false;

  // How the person answers the question about an existing output: the same
  // for the same seed and path, whatever order the questions come in.
  [[nodiscard]] bool answersYes(const std::string& output) const;
  // "seed 1234: a/song.wav a/song.mp3 b/take.MP3 (beside the sources)".
  [[nodiscard]] std::string describe() const;
};

// A batch of up to `maxFiles` listed files under `root` (an empty folder).
[[nodiscard]] RandomBatch makeRandomBatch(std::uint32_t seed, const std::string& root,
                                          int maxFiles);

// Makes the batch's files on the disk.
void writeRandomBatch(const RandomBatch& batch);

// The number of batches to run: the environment's TONVALE_RANDOM_BATCHES
// when set (`make fuzz` sets many), else `usual`; and the first seed,
// TONVALE_RANDOM_SEED or a fixed one, so that a failure is repeated by its
// seed.
[[nodiscard]] int randomBatchCount(int usual);
[[nodiscard]] std::uint32_t randomBatchFirstSeed();

}  // namespace tonvale::testing
