// Batches made up from seeds, run through kestra-cli as a real process (the
// core's own test runs many more): whatever the command line holds, no
// source changes, only converted outputs are new or changed, each reads
// back with a listed source's length, and the summary and the exit status
// agree with what is on the disk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tests/support/random_batch.h"
#include "tests/support/source_fingerprints.h"

namespace tonvale::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::optional<std::uint64_t>> contentsUnder(const std::string& root) {
  std::map<std::string, std::optional<std::uint64_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory())
      files[entry.path().string()] = SourceFingerprints::fingerprint(entry.path().string());
  return files;
}

std::vector<std::string> optionsFor(const RandomBatch& batch, bool yes) {
  const std::vector<std::vector<std::string>> mp3{{"-b", "128", "-r", "44100", "--joint-stereo"},
                                                  {"--preset", "standard"},
                                                  {"-b", "64", "-r", "22050", "--mono"}};
  std::vector<std::string> options = mp3[static_cast<std::size_t>(batch.mp3Choice)];
  options.push_back(batch.cdQuality ? "--cd-quality" : "--original");
  if (batch.normalize) {
    options.insert(options.end(), {"--normalize", "90"});
  } else {
    options.push_back("--no-normalize");
  }
  if (batch.besideSources) {
    options.push_back("--beside-sources");
  } else {
    options.insert(options.end(), {"-o", batch.outputFolder});
  }
  options.push_back(yes ? "--yes" : "--no");
  return options;
}

using RandomBatchTest = CliTest;

TEST_F(RandomBatchTest, NoSourceChangesAndTheSummaryTellsWhatIsOnTheDisk) {
  const int count = randomBatchCount(25);
  const std::uint32_t first = randomBatchFirstSeed() + 100000;
  for (int i = 0; i < count; ++i) {
    TemporaryFolder folder;
    const RandomBatch batch =
        makeRandomBatch(first + static_cast<std::uint32_t>(i), folder.path().string(), 4);
    const bool yes = batch.answersYes(batch.root);
    SCOPED_TRACE(batch.describe() + (yes ? " --yes" : " --no"));
    writeRandomBatch(batch);
    const SourceFingerprints sources(batch.listed);
    std::multimap<std::string, double> secondsByStem;  // of each readable source
    for (const std::string& source : batch.listed) {
      try {
        const DecodedAudio audio = readAllFrames(source);
        secondsByStem.emplace(fs::path(source).stem().string(),
                              static_cast<double>(audio.frames()) / audio.rate);
      } catch (const std::exception&) {
      }
    }
    const auto before = contentsUnder(batch.root);

    std::vector<std::string> arguments = optionsFor(batch, yes);
    arguments.insert(arguments.end(), batch.listed.begin(), batch.listed.end());
    const ProcessResult result = run(arguments);

    EXPECT_EQ(sources.changed(), std::vector<std::string>{});
    std::size_t written = 0;
    for (const auto& [path, fingerprint] : contentsUnder(batch.root)) {
      const auto old = before.find(path);
      if (old != before.end() && old->second == fingerprint) continue;
      ++written;
      SCOPED_TRACE(path);
      const DecodedAudio audio = readAllFrames(path);
      const double length = static_cast<double>(audio.frames()) / audio.rate;
      const auto [from, to] = secondsByStem.equal_range(fs::path(path).stem().string());
      EXPECT_TRUE(std::any_of(from, to, [&](const auto& source) {
        return std::abs(source.second - length) < 2.0 / audio.rate + 2.0 / 8000;
      })) << "a new file of no source's length";
    }
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(
        result.err, summary, std::regex(R"(kestra-cli: (\d+) of (\d+) file\(s\) converted(.*))")))
        << result.err;
    EXPECT_EQ(std::stoul(summary[1]), written) << result.err;
    EXPECT_EQ(std::stoul(summary[2]), batch.listed.size());
    const std::string rest = summary[3];
    const bool lost = rest.find("failed") != std::string::npos ||
                      rest.find("missing") != std::string::npos ||
                      rest.find("not written") != std::string::npos;
    EXPECT_EQ(result.status, lost ? 1 : 0) << result.err;
    if (HasFailure()) break;  // the first failing seed is the one to repeat
  }
}

}  // namespace
}  // namespace tonvale::testing
