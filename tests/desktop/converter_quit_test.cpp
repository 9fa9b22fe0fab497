// The desktop converter ended by the person or the system: options stored
// at quit, a quit, a close or a signal in the middle of a batch, settings that
// could not be saved, a second copy. Each runs in a process of its own (death
// tests), since the program ends the process.
#include <gtest/gtest.h>

#include <QTimer>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "kestra/desktop/desktop_program.h"
#include "kestra/settings/program_identity.h"
#include "kestra/settings/settings_store.h"
#include "registry/custom_registry.h"
#include "registry/hive_file_backend.h"
#include "tests/desktop/converter_fixture.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hostile_inputs.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;
using tonvale::testing::writeToneWav;

// --- options and quit, in a process of their own ------------------------

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "scenario failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(3);
}

void changeOptionsAndQuit(const std::string& hivePath, const std::string& lockPath,
                          const std::string& chosenFolder) {
  ScriptedPerson person;
  DesktopProgram program(person, movieFolder, hivePath, lockPath);
  program.start({});
  MovieDriver movie(program.window().window(), *program.window().movie());
  auto check = [](bool ok, const char* what) {
    if (!ok) fail(what);
  };
  auto variable = [&](const char* path) { return program.player().getVariable(path); };

  check(movie.click("optionsButton"), "options open");
  // Output folder: a chosen folder instead of beside the sources.
  check(movie.click("otherFolderRadio"), "other folder");
  person.folderChoices.push_back(chosenFolder);
  check(movie.click("browseButton"), "browse");
  check(variable("_root.mainOutPath") == chosenFolder, "browsed folder shown");

  // MP3: the bit rate slider, the channels and the sampling frequency.
  check(movie.click("tab1"), "mp3 tab");
  check(movie.click("bitrateSlider", 0.0), "slider to its start");
  check(variable("_root.mp3CurrentBitrate") == "0", "slider index written");
  check(variable("_root.mainData.mp3Setting.noneOption.bitrate.currCounter") == "8",
        "the program's kbit/s shown");
  check(movie.property("bitrateText", "text").toString() == "8 kbit/s", "label live");
  check(movie.focusAndPress("channelBox", Qt::Key_Down), "channels");
  check(variable("_root.mp3ChannelMode") == "1", "stereo chosen");
  check(movie.focusAndPress("samplingBox", Qt::Key_Down), "sampling");
  check(variable("_root.mp3Sampling") == "8", "48 kHz chosen after the first start's 44.1 kHz");

  // WAV: CD quality and normalisation, both off at a first start.
  check(movie.click("tab2"), "wav tab");
  check(movie.click("wavCdRadio"), "cd quality");
  check(movie.click("normalizeSwitch"), "normalise on");
  check(variable("_root.wavNormalize") == "true", "normalise written");

  // Loudness: normalisation on, its target one step down, album gain.
  check(movie.click("tab3"), "loudness tab");
  check(movie.click("loudnessSwitch"), "loudness on");
  check(variable("_root.loudnessNormalize") == "true", "loudness written");
  check(movie.focusAndPress("loudnessTarget", Qt::Key_Down), "target");
  check(variable("_root.loudnessTarget") == "-17", "target one below the first start's -16");
  check(movie.click("replayGainAlbum"), "album gain");
  check(variable("_root.mp3ReplayGain") == "album", "album written");

  check(movie.click("sheetCloseButton"), "close options");
  check(movie.click("quitButton"), "quit");
  fail("the program did not end on quit");
}

// A death test's child runs the test again from its start; it must find the
// parent's folder, not make one of its own.
std::string sharedFolder(const TemporaryFolder& made) {
  if (const char* given = std::getenv("TONVALE_TEST_SHARED_FOLDER")) return given;
  setenv("TONVALE_TEST_SHARED_FOLDER", made.path().c_str(), 1);
  return made.path().string();
}

// What a death test's program left in the shared folder, but the hand-off
// socket beside the lock, which is the next start's to clear.
std::set<std::string> namesLeftIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  names.erase("kestra.socket");
  return names;
}

TEST(ConverterDeathTest, OptionsChangedInTheMovieAreStoredInTheHiveAtQuit) {
  TemporaryFolder made;
  const std::string folder = sharedFolder(made);
  const std::string hive = folder + "/registry.reg";
  EXPECT_EXIT(changeOptionsAndQuit(hive, folder + "/kestra.lock", folder + "/out"),
              ::testing::ExitedWithCode(0), "");
  unsetenv("TONVALE_TEST_SHARED_FOLDER");

  std::ifstream file(hive);
  std::stringstream text;
  text << file.rdbuf();
  for (const char* name : {"mainDecodeInSameFolder", "mainDecodePath", "wavDecodeToCD",
                           "wavNormalize", "wavNormalizeValue", "mp3PresetType", "mp3SamplingFreq",
                           "mp3ChannelMode", "mp3Encoderquality", "mp3BitRateQuality",
                           "loudnessNormalize", "loudnessTarget", "mp3ReplayGain"}) {
    EXPECT_NE(text.str().find(std::string("\"") + name + "\""), std::string::npos) << name;
  }

  const auto backend = registry::openHiveFile(hive);
  const registry::KestraRegistry registry(*backend, [](const std::string&, const std::string&) {});
  const Settings stored = SettingsStore(registry).read();
  EXPECT_FALSE(stored.mainDecodeInSameFolder);
  EXPECT_EQ(stored.mainDecodePath, folder + "/out");
  EXPECT_TRUE(stored.wavDecodeToCD);
  EXPECT_TRUE(stored.wavNormalize);
  EXPECT_EQ(stored.wavNormalizeValue, 100);
  EXPECT_EQ(stored.mp3PresetType, 0);
  EXPECT_EQ(stored.mp3SamplingFreq, 8);
  EXPECT_EQ(stored.mp3ChannelMode, 1);
  EXPECT_EQ(stored.mp3Encoderquality, 3);
  EXPECT_EQ(stored.mp3BitRateQuality, 0);
  EXPECT_TRUE(stored.loudnessNormalize);
  EXPECT_EQ(stored.loudnessTarget, -17);
  EXPECT_EQ(stored.mp3ReplayGain, "album");
}

// How the user or the system ends the program in the middle of a batch.
enum class Ending { closeRequest, sigterm, sighup, sigint };

// Starts a long batch after changing an option in the movie, and ends the
// program while the file is half converted: the window system closes the
// window, or a signal arrives.
void endDuringABatch(Ending ending, const std::string& hivePath, const std::string& lockPath,
                     const std::string& source) {
  ScriptedPerson person;
  DesktopProgram program(person, movieFolder, hivePath, lockPath);
  program.start({source});
  auto& player = program.player();
  player.setVariable("_root.mp3Preset", "0");
  player.setVariable("_root.mp3Sampling", "6");
  player.setVariable("_root.mp3ChannelMode", "1");
  player.setVariable("_root.mp3EncoderQuality", "3");
  player.setVariable("_root.mp3CurrentBitrate", "12");
  program.window().commands().fscommand(QStringLiteral("mp3optionupdated"));

  QTimer ender;
  QObject::connect(&ender, &QTimer::timeout, [&] {
    const std::string percent = player.getVariable("_root.currFPV");
    if (percent.empty() || percent == "0" || percent == "100") return;
    ender.stop();
    switch (ending) {
      case Ending::closeRequest:
        // The same path a window manager's close request takes.
        program.window().window().close();
        fail("the program went on after the window was closed");
      case Ending::sigterm:
        std::raise(SIGTERM);
        break;
      case Ending::sighup:
        std::raise(SIGHUP);
        break;
      case Ending::sigint:
        std::raise(SIGINT);
        break;
    }
    // A signal is handled from the event loop, at the batch's next yield.
  });
  ender.start(5);
  program.window().commands().fscommand(QStringLiteral("startconversion"));
  fail("the batch ended before the program was told to end");
}

class EndingDuringABatchDeathTest : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingDuringABatchDeathTest, QuitsStoresTheOptionsAndLeavesNoOutput) {
  TemporaryFolder made;
  const std::string folder = sharedFolder(made);
  const std::string source = folder + "/long.wav";
  if (!std::filesystem::exists(source)) writeToneWav(source, 44100, 2, 44100 * 30);
  EXPECT_EXIT(
      endDuringABatch(GetParam(), folder + "/registry.reg", folder + "/kestra.lock", source),
      ::testing::ExitedWithCode(0), "");
  unsetenv("TONVALE_TEST_SHARED_FOLDER");

  EXPECT_EQ(namesLeftIn(folder),
            (std::set<std::string>{"long.wav", "registry.reg", "registry.reg.lock"}))
      << "no output, no temporary file, and the one-copy lock let go";
  const auto backend = registry::openHiveFile(folder + "/registry.reg");
  const registry::KestraRegistry registry(*backend, [](const std::string&, const std::string&) {});
  const Settings stored = SettingsStore(registry).read();
  EXPECT_EQ(stored.mp3SamplingFreq, 6);
  EXPECT_EQ(stored.mp3ChannelMode, 1);
  EXPECT_EQ(stored.mp3Encoderquality, 3);
  EXPECT_EQ(stored.mp3BitRateQuality, 12);
}

INSTANTIATE_TEST_SUITE_P(CloseRequestAndSignals, EndingDuringABatchDeathTest,
                         ::testing::Values(Ending::closeRequest, Ending::sigterm, Ending::sighup,
                                           Ending::sigint),
                         [](const auto& info) {
                           switch (info.param) {
                             case Ending::closeRequest:
                               return std::string("CloseRequest");
                             case Ending::sigterm:
                               return std::string("Sigterm");
                             case Ending::sighup:
                               return std::string("Sighup");
                             case Ending::sigint:
                               return std::string("Sigint");
                           }
                           return std::string("Unknown");
                         });

// Starts a batch on a source that takes long to open and closes the window
// while it opens: the close must be seen then, not once the file is open.
void closeWhileTheSourceOpens(const std::string& hivePath, const std::string& lockPath,
                              const std::string& source) {
  ScriptedPerson person;
  DesktopProgram program(person, movieFolder, hivePath, lockPath);
  program.start({source});
  auto& player = program.player();
  int ticksWhileOpening = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    // The driver has shown the file at 0 % and the job has not read a block.
    if (program.program().window().batchState().isIdle ||
        player.getVariable("_root.currFPV") != "0")
      return;
    if (++ticksWhileOpening < 4) return;
    closer.stop();
    program.window().window().close();
    fail("the program went on after the window was closed");
  });
  closer.start(5);
  program.window().commands().fscommand(QStringLiteral("startconversion"));
  fail("the window could not be closed while the file opened");
}

TEST(ConverterDeathTest, TheWindowClosesWhileAFileOpens) {
  TemporaryFolder made;
  const std::string folder = sharedFolder(made);
  const std::string source = folder + "/joined.mp3";
  if (!std::filesystem::exists(source)) {
    // Parts of two formats, joined over and over: ten minutes of audio that
    // are decoded once to count their length before the conversion starts.
    const std::string part = folder + "/part.mp3";
    tonvale::testing::writeJoinedMp3(part, {{44100, 2, 44100}, {22050, 1, 22050}});
    const std::string once = tonvale::testing::readFileBytes(part);
    std::string joined;
    for (int i = 0; i < 300; ++i) joined += once;
    tonvale::testing::writeTextFile(source, joined);
    std::filesystem::remove(part);
  }
  EXPECT_EXIT(closeWhileTheSourceOpens(folder + "/registry.reg", folder + "/kestra.lock", source),
              ::testing::ExitedWithCode(0), "");
  unsetenv("TONVALE_TEST_SHARED_FOLDER");

  EXPECT_EQ(namesLeftIn(folder),
            (std::set<std::string>{"joined.mp3", "registry.reg", "registry.reg.lock"}))
      << "no output and no temporary file";
}

// Tells the parent of a death test every message the program shows, past
// the file size limit that stands for a full disk.
struct TellingPerson : ScriptedPerson {
  const testing::FileSizeLimit* limit = nullptr;
  MessageAnswer answerMessage(const std::string& text, MessageButtons buttons, MessageIcon icon,
                              const std::string& caption) override {
    const auto tell = [&] {
      std::fprintf(stderr, "message: %s\n", text.c_str());
      std::fflush(stderr);
    };
    if (limit != nullptr) {
      limit->whileLifted(tell);
    } else {
      tell();
    }
    return ScriptedPerson::answerMessage(text, buttons, icon, caption);
  }
};

void quitOnAFullDisk(const std::string& hivePath, const std::string& lockPath) {
  TellingPerson person;
  DesktopProgram program(person, movieFolder, hivePath, lockPath);
  program.start({});
  MovieDriver movie(program.window().window(), *program.window().movie());
  const testing::FileSizeLimit fullDisk(16);
  person.limit = &fullDisk;
  if (!movie.click("quitButton")) fail("quit");
  fail("the program did not end on quit");
}

// The hive's writes fail silently; the program tells at quit that the
// settings were not saved rather than ending as if they were.
TEST(ConverterDeathTest, QuitTellsWhenTheSettingsCouldNotBeSaved) {
  TemporaryFolder made;
  const std::string folder = sharedFolder(made);
  EXPECT_EXIT(quitOnAFullDisk(folder + "/registry.reg", folder + "/kestra.lock"),
              ::testing::ExitedWithCode(0), "message: The settings could not be saved \\(");
  unsetenv("TONVALE_TEST_SHARED_FOLDER");
}

TEST(ConverterDeathTest, ASecondCopyEndsSilentlyWithoutAWindow) {
  TemporaryFolder folder;
  Converter first(folder);
  EXPECT_EXIT(
      {
        ScriptedPerson person;
        DesktopProgram second(person, movieFolder, folder.file("registry.reg"),
                              folder.file("kestra.lock"));
        second.start({"/m/a.wav"});
        fail("the second copy went on");
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tonvale::desktop
