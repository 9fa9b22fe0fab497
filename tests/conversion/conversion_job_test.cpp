/*
 * Drives the conversion job through a bench made of a scripted desktop, batch state and progress
 * recorder, and checks what each run leaves behind: the outcome kind, any messages, the batch's
 * convertIndex, the progress reports and the files on disk. Runs are steered from inside the job
 * by callbacks on the desktop's yields, which set batch.isIdle to cancel or end the process. A
 * batch that starts at index 2 moves to 3 when a file is converted, missing or kept, and stays at
 * 2 when cancelled.
 */
#include "kestra/conversion/conversion_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale {
namespace {

using testing::JobBench;

// 16 seconds of mono 8000 Hz audio: eight blocks of 16000 samples, whose
// percentages 12.5, 37.5, 62.5 and 87.5 round half to even.
constexpr std::int64_t eightBlocks = 128000;

// A WAV source copied into the folder "out" beside it, so that a run costs
// no encoding.
struct CopyBench : JobBench {
  // Output goes to "out" rather than beside the source, so source and output share the name
  // tone.wav and outNames shows exactly what the job left there.
  CopyBench() {
    std::filesystem::create_directory(folder.path() / "out");
    settings.mainDecodeInSameFolder = false;
    settings.mainDecodePath = file("out");
    testing::writeToneWav(source, 8000, 1, eightBlocks);
  }
  // Names the WAV format explicitly, so convertFile copies WAV to WAV instead of going through
  // encodeToMp3 or decodeToWav.
  FileOutcome run() { return convertFile(audio::wavFormat(), source, context); }
  [[nodiscard]] std::vector<std::string> outNames() const {
    std::vector<std::string> names;
    // Unlike folderNames this list is not sorted; the tests only compare it with an empty list or
    // a single name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out"))
      names.push_back(entry.path().filename().string());
    return names;
  }

  const std::string source = file("tone.wav");
  const std::string output = file("out/tone.wav");
};

TEST(ConversionJob, ReportsRoundedProgressAfterEveryBlockAndYieldsFiveTimesBetween) {
  CopyBench bench;
  const FileOutcome outcome = bench.run();
  EXPECT_EQ(outcome.kind, OutcomeKind::converted);

  // Block i of eight is i/8 of the file: 12.5 gives 12, 37.5 gives 38, 62.5 gives 62, 87.5 gives
  // 88, and the others are exact.
  EXPECT_EQ(bench.progress.percents, (std::vector<std::int16_t>{12, 25, 38, 50, 62, 75, 88, 100}));
  // The first report comes before any yield, and each later report comes five yields after the one
  // before it.
  EXPECT_EQ(bench.progress.yieldsBefore, (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35}));
  EXPECT_EQ(bench.desktop.yields, 36) << "one yield after the last report, then the finish";
  EXPECT_TRUE(bench.desktop.messages.empty());
  // A converted file moves the batch from its starting index 2 to 3.
  EXPECT_EQ(bench.batch.convertIndex, 3);
  EXPECT_EQ(outcome.source, bench.source);
  EXPECT_EQ(outcome.output, bench.output);
  EXPECT_EQ(testing::propertiesOf(bench.output), (testing::AudioProperties{eightBlocks, 1, 8000}));
}

// The encoder works on a thread of its own. While a block waits for it, the
// event loop runs; a cancel there gives the output up at once, without
// waiting for the encoder to catch up.
TEST(ConversionJob, ACancelWhileABlockWaitsForTheEncoderGivesTheOutputUpAtOnce) {
  JobBench bench;
  const std::string source = bench.file("long.wav");
  testing::writeToneWav(source, 44100, 2, 30 * 44100);
  audio::Mp3EncoderSettings slowest = testing::customMp3Settings(44100, 128, 2);
  // Quality 0 with 30 seconds of stereo keeps the encoder thread busy long enough that a block has
  // to wait for it.
  slowest.setQuality(0);
  bench.audioWrite.attachEncoderSettings(slowest);
  // Opening the source waits too; the cancel comes once blocks are encoding.
  bench.desktop.onWaitingYield = [&](int) {
    if (!bench.progress.percents.empty()) bench.batch.isIdle = true;
  };

  EXPECT_EQ(encodeToMp3(source, bench.context).kind, OutcomeKind::cancelled);
  EXPECT_GE(bench.desktop.waitingYields, 1);
  ASSERT_FALSE(bench.progress.percents.empty());
  // The last report stays below 100, so the cancel came before the final block was done.
  EXPECT_LT(bench.progress.percents.back(), 100);
  EXPECT_EQ(bench.batch.convertIndex, 2) << "a cancel leaves the position";
  // Only the source remains, so no partial long.mp3 is left.
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"long.wav"}));
}

TEST(ConversionJob, MissingSourceIsReportedAndTheBatchGoesOn) {
  JobBench bench;
  const std::string source = bench.file("gone.wav");
  // An output already sitting beside the missing source must be neither questioned nor removed.
  testing::writeTextFile(bench.file("gone.mp3"), "an output that is not asked about");

  const FileOutcome outcome = encodeToMp3(source, bench.context);
  EXPECT_EQ(outcome.kind, OutcomeKind::missing);
  EXPECT_EQ(outcome.error, "This file " + source + " can't found ") << "the message shown";

  ASSERT_EQ(bench.desktop.messages.size(), 1u);
  EXPECT_EQ(bench.desktop.messages[0].text, "This file " + source + " can't found ");
  EXPECT_EQ(bench.desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(bench.desktop.messages[0].caption, "Tonvale Converter");
  // Unlike a cancel, a missing source advances the index so the batch carries on.
  EXPECT_EQ(bench.batch.convertIndex, 3);
  EXPECT_EQ(outcome.source, source);
  // The output path is still derived from the source name, gone.wav to gone.mp3, even though
  // nothing is written.
  EXPECT_EQ(outcome.output, bench.file("gone.mp3"));
  EXPECT_TRUE(bench.progress.percents.empty());
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"gone.mp3"}));
}

TEST(ConversionJob, AFolderInPlaceOfTheSourceCountsAsMissing) {
  JobBench bench;
  // A directory with a sound file's name exists but is not a file, and it gets the same message as
  // an absent one.
  std::filesystem::create_directory(bench.file("x.wav"));
  EXPECT_EQ(encodeToMp3(bench.file("x.wav"), bench.context).kind, OutcomeKind::missing);
  ASSERT_EQ(bench.desktop.messages.size(), 1u);
  EXPECT_EQ(bench.desktop.messages[0].text, "This file " + bench.file("x.wav") + " can't found ");
  EXPECT_EQ(bench.batch.convertIndex, 3);
  EXPECT_EQ(bench.folderNames(), (std::vector<std::string>{"x.wav"}));
}

TEST(ConversionJob, AnsweringNoLeavesTheExistingOutputByteForByte) {
  CopyBench bench;
  // The existing output brings up the overwrite question; no answer is queued here, and the
  // outcome shows the file was kept.
  testing::writeTextFile(bench.output, "the user's own file");

  const FileOutcome outcome = bench.run();
  EXPECT_EQ(outcome.kind, OutcomeKind::kept);
  EXPECT_EQ(outcome.output, bench.output);

  ASSERT_EQ(bench.desktop.messages.size(), 1u);
  EXPECT_EQ(bench.desktop.messages[0].text,
            "This file " + bench.output + " exits. Do you want to overwrite it ?");
  EXPECT_EQ(bench.desktop.messages[0].buttons, MessageButtons::yesNo);
  EXPECT_EQ(bench.desktop.messages[0].caption, "Tonvale Converter");
  EXPECT_TRUE(testing::readFileBytes(bench.output) == "the user's own file");
  // No temporary file is left next to the kept output.
  EXPECT_EQ(bench.outNames(), (std::vector<std::string>{"tone.wav"}));
  // The question comes before any block is read, so declining it produces no progress at all.
  EXPECT_TRUE(bench.progress.percents.empty());
  EXPECT_EQ(bench.batch.convertIndex, 3);
}

TEST(ConversionJob, AnsweringYesReplacesTheExistingOutput) {
  CopyBench bench;
  testing::writeTextFile(bench.output, "the user's own file");
  // The queued yes answers the single overwrite question.
  bench.desktop.messageAnswers.push_back(MessageAnswer::yes);

  EXPECT_EQ(bench.run().kind, OutcomeKind::converted);

  EXPECT_EQ(bench.desktop.messages.size(), 1u);
  EXPECT_EQ(testing::propertiesOf(bench.output), (testing::AudioProperties{eightBlocks, 1, 8000}));
  // The replaced output is the only name in out, so nothing temporary remains.
  EXPECT_EQ(bench.outNames(), (std::vector<std::string>{"tone.wav"}));
  EXPECT_EQ(bench.batch.convertIndex, 3);
}

TEST(ConversionJob, CancelAfterABlockStopsWithoutOutputAndKeepsTheIndex) {
  // Runs twice: a cancel must leave a new output absent and an existing, overwrite-approved output
  // untouched.
  for (const bool outputExists : {false, true}) {
    SCOPED_TRACE(outputExists ? "over an existing output" : "into a new output");
    CopyBench bench;
    if (outputExists) {
      testing::writeTextFile(bench.output, "the user's own file");
      bench.desktop.messageAnswers.push_back(MessageAnswer::yes);
    }
    // Yield 6 is the one right after the second report.
    bench.desktop.onYield = [&](int yield) {
      if (yield == 6) bench.batch.isIdle = true;
    };

    EXPECT_EQ(bench.run().kind, OutcomeKind::cancelled);

    EXPECT_EQ(bench.progress.percents, (std::vector<std::int16_t>{12, 25}));
    // The job sees the cancel before it yields again, so the count stays at 6 and no third report
    // follows.
    EXPECT_EQ(bench.desktop.yields, 6);
    EXPECT_EQ(bench.batch.convertIndex, 2);
    EXPECT_EQ(bench.desktop.messages.size(), outputExists ? 1u : 0u);
    if (outputExists) {
      // Even after yes was answered, the original bytes survive the cancel.
      EXPECT_TRUE(testing::readFileBytes(bench.output) == "the user's own file");
      EXPECT_EQ(bench.outNames(), (std::vector<std::string>{"tone.wav"}));
    } else {
      EXPECT_TRUE(bench.outNames().empty());
    }
  }
}

TEST(ConversionJob, CancelDuringTheLastBlockLetsTheFileFinish) {
  CopyBench bench;
  bench.desktop.onYield = [&](int yield) {
    // Yield 36 follows the report of 100 percent, so the cancel comes too late to stop this file.
    if (yield == 36) bench.batch.isIdle = true;
  };
  EXPECT_EQ(bench.run().kind, OutcomeKind::converted);
  EXPECT_EQ(bench.batch.convertIndex, 3);
  EXPECT_EQ(testing::propertiesOf(bench.output), (testing::AudioProperties{eightBlocks, 1, 8000}));
}

TEST(ConversionJob, QuitInTheMiddleLeavesNoPartialFile) {
  CopyBench bench;
  bench.desktop.onYield = [&](int yield) {
    // Yield 8 falls inside the third block, after two reports.
    if (yield == 8) bench.desktop.endProcess();
  };
  EXPECT_THROW(bench.run(), testing::ProcessEnded);
  EXPECT_TRUE(bench.desktop.messages.empty());
  // Even when the run unwinds through ProcessEnded, no partial output is left in out.
  EXPECT_TRUE(bench.outNames().empty());
}

}  // namespace
}  // namespace tonvale
