/*
 * Builds a reproducible conversion batch from one seed. makeRandomBatch draws the settings, paths
 * and kinds of files from a Mersenne Twister in a fixed order. The same seed therefore gives the
 * same batch, and any added or moved draw changes every later one. writeRandomBatch then creates
 * the files. answersYes hashes the seed with an output path and does not touch the generator.
 * Environment variables can set how many batches run and the first seed.
 */
#include "tests/support/random_batch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "tests/support/audio_fixtures.h"

namespace tonvale::testing {
namespace {

namespace fs = std::filesystem;

template <typename T>
const T& pick(std::mt19937& random, const std::vector<T>& from) {
  // `from` must not be empty.
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

bool chance(std::mt19937& random, double probability) {
  return std::bernoulli_distribution(probability)(random);
}

std::string lower(std::string text) {
  // The char goes through unsigned char, since std::tolower needs a value that an unsigned char
  // can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Where the converter writes a source's output with these settings.
std::string outputOf(const RandomBatch& batch, const std::string& source) {
  const fs::path path(source);
  // A .wav source in any case becomes .mp3 and every other source becomes .wav. For example,
  // "a/take.MP3" placed beside the sources becomes "a/take.wav".
  const std::string extension = lower(path.extension().string()) == ".wav" ? ".mp3" : ".wav";
  const fs::path folder = batch.besideSources ? path.parent_path() : fs::path(batch.outputFolder);
  return (folder / path.stem()).string() + extension;
}

std::uint64_t mix(std::uint64_t hash, const std::string& text) {
  // The hash works one byte at a time with a xor and a multiply. answersYes folds the seed into
  // its starting value.
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

bool RandomBatch::answersYes(const std::string& output) const {
  // Shifting out the low 7 bits takes the parity from a higher bit of the hash.
  return (mix(14695981039346656037ull ^ seed, output) >> 7) % 2 == 0;
}

std::string RandomBatch::describe() const {
  std::string text = "seed " + std::to_string(seed) + ":";
  for (const std::string& path : listed)
    text += " " + fs::path(path).lexically_relative(root).string();
  text += besideSources ? " (beside the sources" : " (into out/";
  text += ", MP3 choice " + std::to_string(mp3Choice) + (cdQuality ? ", CD quality" : "") +
          (normalize ? ", normalised" : "") + ")";
  return text;
}

RandomBatch makeRandomBatch(std::uint32_t seed, const std::string& root, int maxFiles) {
  std::mt19937 random(seed);
  RandomBatch batch;
  batch.seed = seed;
  batch.root = root;
  batch.besideSources = chance(random, 0.5);
  batch.outputFolder = (fs::path(root) / "out").string();
  batch.mp3Choice = std::uniform_int_distribution<int>(0, 2)(random);
  batch.cdQuality = chance(random, 0.3);
  batch.normalize = chance(random, 0.3);

  const std::vector<std::string> folders{"a", "b"};
  // Few names over two folders make repeated paths likely, so a batch can hold fewer files than
  // the count drawn.
  const std::vector<std::string> stems{"song", "take", "a"};
  const std::vector<std::string> extensions{"wav", "WAV", "mp3", "MP3", "mp2"};
  const int count = std::uniform_int_distribution<int>(1, maxFiles)(random);
  for (int i = 0; i < count; ++i) {
    const std::string path = (fs::path(root) / pick(random, folders) /
                              (pick(random, stems) + "." + pick(random, extensions)))
                                 .string();
    // A repeated path is skipped before its kind and sizes are drawn.
    if (std::find(batch.listed.begin(), batch.listed.end(), path) != batch.listed.end()) continue;
    batch.listed.push_back(path);

    RandomBatch::File file{path, RandomBatch::Kind::missing};
    const double roll = std::uniform_real_distribution<double>(0, 1)(random);
    const bool isWav = lower(fs::path(path).extension().string()) == ".wav";
    const bool isMp2 = fs::path(path).extension() == ".mp2";
    // A roll below 0.6 gives a real file of the extension's kind. Missing, empty, broken and
    // truncated then take 0.1 each, so a roll of 0.75 gives empty.
    if (roll < 0.6) {
      file.kind = isWav ? RandomBatch::Kind::wav
                        : (isMp2 ? RandomBatch::Kind::mp2 : RandomBatch::Kind::mp3);
    } else if (roll < 0.7) {
      file.kind = RandomBatch::Kind::missing;
    } else if (roll < 0.8) {
      file.kind = RandomBatch::Kind::empty;
    } else if (roll < 0.9) {
      file.kind = RandomBatch::Kind::broken;
    } else {
      file.kind = RandomBatch::Kind::truncated;
    }
    // Rate, channels and frames are drawn for every kind, including those that ignore them, so
    // later draws do not depend on this file's kind.
    file.rate = isWav ? pick(random, std::vector<int>{8000, 22050, 44100, 48000})
                      : pick(random, std::vector<int>{22050, 44100});
    file.channels = std::uniform_int_distribution<int>(1, 2)(random);
    file.frames = std::uniform_int_distribution<std::int64_t>(1000, 6000)(random);
    batch.files.push_back(file);
  }

  // Some outputs exist already, as files of the user's that are not listed.
  for (const std::string& source : batch.listed) {
    const std::string output = outputOf(batch, source);
    // The chance is drawn before the checks, so each listed source uses exactly one draw.
    if (!chance(random, 0.25)) continue;
    // An output that is itself a listed source, or is already among the files, is left as it is.
    if (std::find(batch.listed.begin(), batch.listed.end(), output) != batch.listed.end()) continue;
    const bool made =
        std::any_of(batch.files.begin(), batch.files.end(),
                    [&](const RandomBatch::File& file) { return file.path == output; });
    if (!made) batch.files.push_back({output, RandomBatch::Kind::oldOutput});
  }
  return batch;
}

void writeRandomBatch(const RandomBatch& batch) {
  fs::create_directories(fs::path(batch.root) / "a");
  fs::create_directories(fs::path(batch.root) / "b");
  fs::create_directories(batch.outputFolder);
  for (const RandomBatch::File& file : batch.files) {
    switch (file.kind) {
      case RandomBatch::Kind::wav:
        writeToneWav(file.path, file.rate, file.channels, file.frames);
        break;
      case RandomBatch::Kind::mp3:
        writeThroughAudioFile(file.path, file.rate, file.channels,
                              musicLikeSamples(file.rate, file.channels, file.frames));
        break;
      case RandomBatch::Kind::mp2:
        fs::copy_file(fixturePath("tone-48k-stereo.mp2"), file.path);
        break;
      case RandomBatch::Kind::missing:
        break;
      case RandomBatch::Kind::empty:
        writeTextFile(file.path, "");
        break;
      case RandomBatch::Kind::broken:
        // It begins with "RIFF" yet holds no valid header.
        writeTextFile(file.path, "RIFF, said the letter, but it was only a letter.");
        break;
      case RandomBatch::Kind::truncated: {
        // A whole file of its kind cut at three fifths, inside its audio.
        const bool wav = lower(fs::path(file.path).extension().string()) == ".wav";
        const std::string whole = file.path + (wav ? ".whole.wav" : ".whole.mp3");
        if (wav) {
          writeToneWav(whole, file.rate, file.channels, file.frames);
        } else {
          writeThroughAudioFile(whole, file.rate, file.channels,
                                musicLikeSamples(file.rate, file.channels, file.frames));
        }
        const std::string bytes = readFileBytes(whole);
        fs::remove(whole);
        // With integer division a 1000-byte file keeps 600 bytes.
        writeTextFile(file.path, bytes.substr(0, bytes.size() * 3 / 5));
        break;
      }
      case RandomBatch::Kind::oldOutput:
        writeTextFile(file.path, "an older output the user keeps");
        break;
    }
  }
}

int randomBatchCount(int usual) {
  const char* count = std::getenv("TONVALE_RANDOM_BATCHES");
  // A missing, non-numeric, zero or negative value falls back to `usual`, because atoi gives 0 for
  // text that is not a number.
  return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : usual;
}

std::uint32_t randomBatchFirstSeed() {
  const char* seed = std::getenv("TONVALE_RANDOM_SEED");
  // Without the variable every run starts from the same seed. Text that strtoul cannot read gives
  // seed 0.
  return seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20260420u;
}

}  // namespace tonvale::testing
