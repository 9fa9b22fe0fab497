// kestra-cli on a person's terminal: a question about one file holds only
// that file; the files below it convert while the prompt waits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/cli/cli_fixture.h"
#include "tests/support/terminal_process.h"

namespace tonvale::testing {
namespace {

using namespace std::chrono_literals;

class TerminalQuestionTest : public CliTest {};

TEST_F(TerminalQuestionTest, FilesBelowAQuestionConvertWhileThePromptWaits) {
  writeShortWav("a.wav");
  writeShortWav("q.wav");
  writeTextFile(file("q.mp3"), "last year's encoding");
  for (const char* name : {"s1.wav", "s2.wav", "s3.wav"}) writeShortWav(name);
  TerminalProcess cli(KESTRA_CLI_PATH,
                      {"--threads", "3", file("a.wav"), file("q.wav"), file("s1.wav"),
                       file("s2.wav"), file("s3.wav")},
                      {"TONVALE_REGISTRY=" + hivePath()});
  ASSERT_TRUE(cli.waitFor("Do you want to overwrite it ? [y/N]", 60s)) << cli.screen();

  const auto belowWritten = [&] {
    for (const char* name : {"s1.mp3", "s2.mp3", "s3.mp3"})
      if (!std::filesystem::exists(file(name))) return false;
    return true;
  };
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (!belowWritten() && std::chrono::steady_clock::now() < giveUp) {
    (void)cli.screen();
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(belowWritten()) << "the files below waited for the answer:\n" << cli.screen();
  EXPECT_EQ(readFileBytes(file("q.mp3")), "last year's encoding") << "not replaced before a yes";

  cli.type("y\n");
  EXPECT_EQ(cli.wait(60s), 0) << cli.screen();
  EXPECT_NE(cli.screen().find("5 of 5 file(s) converted"), std::string::npos) << cli.screen();
  EXPECT_NE(readFileBytes(file("q.mp3")), "last year's encoding");
}

}  // namespace
}  // namespace tonvale::testing
