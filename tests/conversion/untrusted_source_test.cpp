#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kestra/conversion/conversion_job.h"
#include "tests/conversion/job_audio.h"
#include "tests/conversion/job_bench.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/hostile_inputs.h"

namespace tonvale {
namespace {

using testing::JobBench;

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 16-bit PCM WAV made by hand, so that its header can claim any rate: the
// 44-byte header and `dataBytes` bytes of silence.
std::string wavClaiming(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes) {
  std::string wav = "RIFF";
  putLittleEndian(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16, 4);
  putLittleEndian(wav, 1, 2);  // PCM
  putLittleEndian(wav, channels, 2);
  putLittleEndian(wav, rate, 4);
  putLittleEndian(wav, rate * channels * 2u, 4);  // wraps for absurd rates, as a forger's would
  putLittleEndian(wav, channels * 2u, 2);
  putLittleEndian(wav, 16, 2);
  wav += "data";
  putLittleEndian(wav, dataBytes, 4);
  wav.append(dataBytes, '\0');
  return wav;
}

// How far the peak resident memory of a child process grew while it ran
// `work`, in kilobytes; -1 when `work` returned false. Run apart so that the
// test's own memory and earlier peaks do not count.
long peakGrowthInKilobytes(const std::function<bool()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const bool worked = work();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    const long growth = worked ? after.ru_maxrss - before.ru_maxrss : -1;
    const bool sent = ::write(pipeEnds[1], &growth, sizeof growth) == sizeof growth;
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  long growth = -1;
  if (::read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// The block a job reads is sized from the header's rate; a rate no recording
// has must not decide how much memory the job takes. The real rates keep their
// block of two seconds of a mono source (ConversionJob tests).
TEST(UntrustedSource, AnAbsurdRateInTheHeaderDoesNotDecideTheMemory) {
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
  };
  // The first would take 400 MB for its block, the last 8.4 GB.
  const Case cases[] = {{100'000'000, 2}, {1'000'000'000, 1}, {2'147'483'647, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    JobBench bench;
    testing::writeTextFile(bench.file("forged.wav"), wavClaiming(c.rate, c.channels, 400));
    const long growth = peakGrowthInKilobytes([&] {
      const FileOutcome outcome = encodeToMp3(bench.file("forged.wav"), bench.context);
      // Whatever the outcome, the job ends and the batch goes on; a failure
      // is told with the failure message.
      const bool told = bench.desktop.messages.empty() ||
                        bench.desktop.messages.back().text.starts_with("Erro No");
      return outcome.kind != OutcomeKind::cancelled && bench.batch.convertIndex == 3 && told;
    });
    ASSERT_GE(growth, 0) << "the job did not end as finished";
    ASSERT_LT(growth, 64 * 1024) << "kilobytes of peak memory growth";
  }
}

// A source cut short while the job reads it (another program truncating it,
// a download that started over) delivers fewer frames than its header
// announced. What arrived is not the file: the job fails with the failure
// message and commits no output.
TEST(UntrustedSource, ASourceCutShortWhileConvertingIsNotReportedAsConverted) {
  struct Case {
    const char* name;
    const char* source;
    audio::OutputFormat format;
  };
  const Case cases[] = {
      {"WAV to MP3", "long.wav", audio::mp3Format()},
      {"WAV to WAV", "long.wav", audio::wavFormat()},
      {"MP3 to WAV", "long.mp3", audio::wavFormat()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string source = bench.file(c.source);
    // Sixteen blocks of a mono source at 8000 Hz.
    if (std::string(c.source).ends_with(".wav")) {
      testing::writeToneWav(source, 8000, 1, 16 * 16000);
    } else {
      testing::writeMp3(source, 8000, 1, 16 * 16000, testing::customMp3Settings(8000, 32, 1, 3));
    }
    bench.audioWrite.attachEncoderSettings(testing::customMp3Settings(8000, 32, 1, 3));
    std::filesystem::create_directory(bench.file("out"));
    bench.settings.mainDecodeInSameFolder = false;
    bench.settings.mainDecodePath = bench.file("out");
    // The truncating writer: after the first block the source keeps a tenth
    // of its bytes.
    const auto fullSize = std::filesystem::file_size(source);
    bench.desktop.onYield = [&](int yield) {
      if (yield == 1) std::filesystem::resize_file(source, fullSize / 10);
    };

    EXPECT_EQ(convertFile(c.format, source, bench.context).kind, OutcomeKind::failed)
        << "a source cut short is no converted file";

    ASSERT_EQ(bench.desktop.messages.size(), 1u);
    EXPECT_TRUE(bench.desktop.messages[0].text.starts_with("Erro No"))
        << bench.desktop.messages[0].text;
    EXPECT_NE(bench.desktop.messages[0].text.find(source), std::string::npos)
        << bench.desktop.messages[0].text;
    EXPECT_TRUE(std::filesystem::is_empty(bench.file("out"))) << "no output is committed";
    EXPECT_EQ(bench.batch.convertIndex, 3);
  }
}

// A rate no recording has fails before the job reads a block, with a message
// that names it: an 80 KB WAV claiming 1 Hz once took LAME 200 s of work
// before "LAME error -1". The rates at the range's ends convert.
TEST(UntrustedSource, AnAbsurdRateFailsAtOnceNamingTheRate) {
  struct Case {
    std::uint32_t rate;
    bool converts;
  };
  const Case cases[] = {{1, false},     {999, false},    {1000, true},
                        {768000, true}, {768001, false}, {2'147'483'647, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz");
    JobBench bench;
    testing::writeTextFile(bench.file("claims.wav"), wavClaiming(c.rate, 1, 4000));
    const FileOutcome outcome = encodeToMp3(bench.file("claims.wav"), bench.context);
    if (c.converts) {
      EXPECT_EQ(outcome.kind, OutcomeKind::converted) << outcome.error;
      continue;
    }
    EXPECT_EQ(outcome.kind, OutcomeKind::failed);
    ASSERT_EQ(bench.desktop.messages.size(), 1u);
    const std::string& text = bench.desktop.messages[0].text;
    EXPECT_TRUE(text.starts_with("Erro No32005 occured.")) << text;
    EXPECT_NE(text.find("claims a sampling rate of " + std::to_string(c.rate) + " Hz"),
              std::string::npos)
        << text;
    EXPECT_EQ(bench.desktop.yields, 0) << "failed before a block was read";
    EXPECT_EQ(bench.folderNames(), std::vector<std::string>{"claims.wav"});
  }
}

// A header that promises ten seconds over 1,000 bytes of audio is a file cut
// short, as if it had been cut while the job read it: error 62, no output.
TEST(UntrustedSource, AWavThatPromisesMoreThanItHoldsIsNotReportedAsConverted) {
  JobBench bench;
  const std::string source = bench.file("promises.wav");
  testing::writeTextFile(source, testing::wavPromising(8000, 1, 10 * 16000, 1000));

  EXPECT_EQ(encodeToMp3(source, bench.context).kind, OutcomeKind::failed);

  ASSERT_EQ(bench.desktop.messages.size(), 1u);
  const std::string& text = bench.desktop.messages[0].text;
  EXPECT_TRUE(text.starts_with("Erro No62 occured.")) << text;
  EXPECT_NE(text.find("ended after 0 % of the audio its header announced"), std::string::npos)
      << text;
  EXPECT_EQ(bench.folderNames(), std::vector<std::string>{"promises.wav"});
}

// A file can take long to open (a long stream joined from parts of other
// formats is decoded once to count its length); the event loop runs
// meanwhile, so a cancel lands before the file has opened.
TEST(UntrustedSource, ACancelWhileTheSourceOpensEndsTheJob) {
  JobBench bench;
  const std::string part = bench.file("part.mp3");
  testing::writeJoinedMp3(part, {{44100, 2, 44100}, {22050, 1, 22050}});
  const std::string once = testing::readFileBytes(part);
  std::string joined;
  for (int i = 0; i < 300; ++i) joined += once;  // ten minutes of audio
  const std::string source = bench.file("joined.mp3");
  testing::writeTextFile(source, joined);
  std::filesystem::remove(part);
  bench.desktop.onWaitingYield = [&](int) { bench.batch.isIdle = true; };

  EXPECT_EQ(decodeToWav(source, bench.context).kind, OutcomeKind::cancelled);

  EXPECT_GE(bench.desktop.waitingYields, 1);
  EXPECT_TRUE(bench.progress.percents.empty()) << "no block was read";
  EXPECT_EQ(bench.batch.convertIndex, 2) << "a cancel leaves the position";
  EXPECT_EQ(bench.folderNames(), std::vector<std::string>{"joined.mp3"});
}

}  // namespace
}  // namespace tonvale
