#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "kestra/conversion/conversion_job.h"
#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::JobBench;

struct BadInputCase {
  const char* name;
  const char* source;  // in the bench's folder
  audio::OutputFormat format;
  std::function<void(JobBench&)> prepare;
  const char* mentioned;  // a name the description must give the user
  bool needsNonRoot = false;
};

void keepOnlyTheHeaderStart(const std::string& path) {
  std::filesystem::resize_file(path, 30);
}

TEST(ConversionFailure, BadInputShowsTheFailureMessageAndTheBatchGoesOn) {
  const BadInputCase cases[] = {
      {"empty file", "x.wav", audio::mp3Format(),
       [](JobBench& b) { testing::writeTextFile(b.file("x.wav"), ""); }, "x.wav"},
      {"WAV cut inside its header", "x.wav", audio::mp3Format(),
       [](JobBench& b) {
         testing::writeToneWav(b.file("x.wav"), 44100, 2, 4410);
         keepOnlyTheHeaderStart(b.file("x.wav"));
       },
       "x.wav"},
      {"text file named .mp3", "x.mp3", audio::wavFormat(),
       [](JobBench& b) {
         std::string text;
         for (int line = 0; line < 200; ++line) text += "This is no audio at all, line by line.\n";
         testing::writeTextFile(b.file("x.mp3"), text);
       },
       "x.mp3"},
      {"folder in place of the output", "x.mp3", audio::wavFormat(),
       [](JobBench& b) {
         testing::writeMp3(b.file("x.mp3"), 44100, 2, 4410);
         std::filesystem::create_directory(b.file("x.wav"));
       },
       "x.wav"},
      {"MPEG system stream without sound", "clip.mpg", audio::wavFormat(),
       [](JobBench& b) {
         std::filesystem::copy_file(testing::fixturePath("video-only.mpg"), b.file("clip.mpg"));
       },
       "clip.mpg"},
      {"output folder missing", "x.wav", audio::mp3Format(),
       [](JobBench& b) {
         testing::writeToneWav(b.file("x.wav"), 44100, 2, 4410);
         b.settings.mainDecodeInSameFolder = false;
         b.settings.mainDecodePath = b.file("missing");
       },
       "missing"},
      {"read-only output folder", "x.wav", audio::mp3Format(),
       [](JobBench& b) {
         testing::writeToneWav(b.file("x.wav"), 44100, 2, 4410);
         std::filesystem::permissions(b.folder.path(), std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::remove);
       },
       "x.mp3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes anywhere
    JobBench bench;
    c.prepare(bench);
    const auto namesBefore = bench.folderNames();

    const FileOutcome outcome = convertFile(c.format, bench.file(c.source), bench.context);
    EXPECT_EQ(outcome.kind, OutcomeKind::failed);

    ASSERT_EQ(bench.desktop.messages.size(), 1u);
    const testing::ShownMessage& shown = bench.desktop.messages[0];
    EXPECT_EQ(shown.buttons, MessageButtons::ok);
    EXPECT_EQ(shown.caption, "Tonvale Converter");
    EXPECT_TRUE(shown.text.starts_with("Erro No")) << shown.text;
    const std::string separator = " occured.\r Error Description ";
    const auto at = shown.text.find(separator);
    ASSERT_NE(at, std::string::npos) << shown.text;
    const std::string description = shown.text.substr(at + separator.size());
    EXPECT_NE(description.find(c.mentioned), std::string::npos) << description;
    EXPECT_EQ(bench.batch.convertIndex, 3);
    EXPECT_EQ(bench.folderNames(), namesBefore) << "no partial or temporary file stays";
  }
}

TEST(ConversionFailure, DamageFoundMidwayLeavesTheExistingOutputAsItWas) {
  JobBench bench;
  testing::writeMp3(bench.file("x.mp3"), 44100, 2, 176400);
  std::string bytes = testing::readFileBytes(bench.file("x.mp3"));
  std::mt19937 random(11);
  std::string garbage(100'000, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  bytes.insert(bytes.size() / 2, garbage);
  testing::writeTextFile(bench.file("x.mp3"), bytes);
  testing::writeTextFile(bench.file("x.wav"), "the user's own file");
  bench.desktop.messageAnswers.push_back(MessageAnswer::yes);

  EXPECT_EQ(decodeToWav(bench.file("x.mp3"), bench.context).kind, OutcomeKind::failed);

  EXPECT_FALSE(bench.progress.percents.empty()) << "the damage lies past the first blocks";
  ASSERT_EQ(bench.desktop.messages.size(), 2u);
  EXPECT_TRUE(bench.desktop.messages[1].text.starts_with("Erro No"))
      << bench.desktop.messages[1].text;
  EXPECT_TRUE(testing::readFileBytes(bench.file("x.wav")) == "the user's own file");
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"x.mp3", "x.wav"}));
  EXPECT_EQ(bench.batch.convertIndex, 3);
}

}  // namespace
}  // namespace tonvale
