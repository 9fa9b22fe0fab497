/*
 * Tests MainProgram from start to quit, with its settings in a real hive file in a temporary
 * installation folder, a scripted movie and a scripted desktop. Each test stores values first if
 * it needs them, then calls start with the command line's paths and drives the program by raising
 * the movie's events, as the movie does. An end of the process shows up as a thrown ProcessEnded,
 * after which the tests look at the desktop's messages, the values the movie was sent, the files
 * written and the values read back from the hive through a new handle.
 */
#include "kestra/startup/main_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestra/settings/program_identity.h"
#include "registry/hive_file_backend.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_movie.h"
#include "tests/support/temporary_folder.h"

namespace tonvale {
namespace {

using testing::ProcessEnded;
using testing::ScriptedDesktop;
using testing::ScriptedMovie;
using testing::TemporaryFolder;

// The names of the folder's direct entries, so a test sees every file a batch left behind.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A program installed in a temporary folder (with its movie unless a test
// removes it), its settings in a real hive file there.
class MainProgramTest : public ::testing::Test {
 protected:
  TemporaryFolder installation;
  TemporaryFolder music;
  // The settings live in a real file, so reopening it shows what was written to it.
  std::string hivePath = installation.file("registry.reg");
  std::unique_ptr<registry::RegistryBackend> backend = registry::openHiveFile(hivePath);
  ScriptedMovie movie;
  ScriptedDesktop desktop;
  std::unique_ptr<MainProgram> program;
  // Set by the callback start hands the program: how often the window showed, how many values the
  // movie had been sent by then, and how many files were listed.
  int windowShown = 0;
  std::size_t setsWhenShown = 0;
  std::size_t listedWhenShown = 0;

  // The movie file must exist before start; the movie's events go to the program's window, so the
  // program is built before they are wired.
  void SetUp() override {
    testing::writeTextFile(installation.file("Corvane.qml"), "// the movie");
    desktop.folder = installation.path().string();
    program = std::make_unique<MainProgram>(*backend, movie, desktop);
    movie.events = &program->window().events();
  }

  void start(const std::vector<std::string>& paths) {
    // Runs when the window shows, recording the counts as they stand at that moment.
    program->start(paths, [&] {
      ++windowShown;
      setsWhenShown = movie.sets.size();
      listedWhenShown = program->window().fileList().count();
    });
  }

  // A value as the next start would read it.
  [[nodiscard]] std::string storedValue(const std::string& name) const {
    // A new handle on the hive file reads only what reached the file, as the next start would.
    const auto reader = registry::openHiveFile(hivePath);
    const registry::KestraRegistry registry(*reader, [](const std::string&, const std::string&) {});
    // "<missing>" comes back when the value is absent, telling it apart from an empty value.
    return registry.readValue(settingsKeyPath, name, "<missing>");
  }

  void store(const std::string& name, const std::string& value) const {
    const auto writer = registry::openHiveFile(hivePath);
    const registry::KestraRegistry registry(*writer, [](const std::string&, const std::string&) {});
    // The key is created before its value is set.
    registry.createKey(settingsKeyPath);
    registry.setValue(settingsKeyPath, name, value);
  }
};

TEST_F(MainProgramTest, AMissingMovieEndsWithAMessageBeforeAnySettingIsRead) {
  std::filesystem::remove(installation.file("Corvane.qml"));
  store("wavNormalizeValue", "55");
  EXPECT_THROW(start({"/m/a.mp3"}), ProcessEnded);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "The skin file not found Please reinstall the program");
  EXPECT_EQ(desktop.messages[0].icon, MessageIcon::error);
  EXPECT_EQ(desktop.messages[0].buttons, MessageButtons::ok);
  EXPECT_EQ(desktop.messages[0].caption, "Tonvale Converter");
  // The stored 55 is never loaded, so the setting keeps its 100, yet the file still holds 55
  // afterwards.
  EXPECT_EQ(program->settings().wavNormalizeValue, 100);
  EXPECT_TRUE(movie.loadedMovies.empty());
  EXPECT_EQ(windowShown, 0);
  // the keys were created all the same
  EXPECT_EQ(storedValue("wavNormalizeValue"), "55");
}

TEST_F(MainProgramTest, ASecondCopyEndsSilentlyWithoutWindowOrList) {
  // With another copy running and no handoff given, start ends with no message, no movie and an
  // empty list.
  desktop.otherCopyRunning = true;
  EXPECT_THROW(start({"/m/a.mp3"}), ProcessEnded);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(windowShown, 0);
  EXPECT_TRUE(movie.loadedMovies.empty());
  EXPECT_TRUE(movie.sets.empty());
  EXPECT_EQ(program->window().fileList().count(), 0u);
}

// Stands in for the local socket: answers a later start as a running copy
// would, and keeps the receiver the program hands it.
class ScriptedHandoff : public InstanceHandoff {
 public:
  // What handOver answers; with firstCopy the start goes on and shows the window.
  Outcome outcome = Outcome::firstCopy;
  // The paths of each handOver call, in the order of the calls.
  std::vector<std::vector<std::string>> offered;
  // Kept so a test can hand files to the program as a later start would.
  Receiver receiver;

  Outcome handOver(const std::vector<std::string>& paths) override {
    offered.push_back(paths);
    return outcome;
  }
  void receive(Receiver newReceiver) override { receiver = std::move(newReceiver); }
};

class HandoffTest : public MainProgramTest {
 protected:
  ScriptedHandoff handoff;
  void SetUp() override {
    MainProgramTest::SetUp();
    // Replaces the fixture's program with one that uses the scripted handoff, then wires the movie
    // to the new program's window, since the old program and its window are gone.
    program = std::make_unique<MainProgram>(*backend, movie, desktop, &handoff);
    movie.events = &program->window().events();
  }
};

TEST_F(HandoffTest, FilesGoToTheRunningCopyAndThisStartEndsWithoutWindow) {
  handoff.outcome = InstanceHandoff::Outcome::handedOver;
  EXPECT_THROW(start({"/m/a.mp3", "/m/b c.wav"}), ProcessEnded);
  // The paths are offered once, exactly as given, blank included.
  EXPECT_EQ(handoff.offered, (std::vector<std::vector<std::string>>{{"/m/a.mp3", "/m/b c.wav"}}));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(windowShown, 0);
  EXPECT_TRUE(movie.loadedMovies.empty());
}

TEST_F(HandoffTest, ARunningCopyThatDoesNotAnswerIsReportedWithTheFiles) {
  handoff.outcome = InstanceHandoff::Outcome::notAnswering;
  EXPECT_THROW(start({"/m/a.mp3", "/m/b c.wav"}), ProcessEnded);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].text.find("did not answer"), std::string::npos);
  // The message lists the files, one per line.
  EXPECT_NE(desktop.messages[0].text.find("\n/m/a.mp3\n/m/b c.wav\n"), std::string::npos);
  EXPECT_EQ(desktop.messages[0].icon, MessageIcon::warning);
  EXPECT_EQ(windowShown, 0);
}

TEST_F(HandoffTest, FilesGivenToARunningCopyThatDoesNotConfirmAreReportedSo) {
  handoff.outcome = InstanceHandoff::Outcome::unconfirmed;
  EXPECT_THROW(start({"/m/a.mp3"}), ProcessEnded);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_NE(desktop.messages[0].text.find("did not confirm"), std::string::npos);
  EXPECT_EQ(desktop.messages[0].text.find("were not added"), std::string::npos)
      << "the box says only what happened";
  EXPECT_NE(desktop.messages[0].text.find("\n/m/a.mp3\n"), std::string::npos);
  EXPECT_EQ(windowShown, 0);
}

TEST_F(HandoffTest, AStartWithoutFilesOffersNothing) {
  // Even with another copy running, an empty file list offers nothing and ends without a message.
  desktop.otherCopyRunning = true;
  EXPECT_THROW(start({}), ProcessEnded);
  EXPECT_TRUE(handoff.offered.empty());
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(HandoffTest, TheFirstCopyAppendsHandedFilesOnceAndSendsTheList) {
  start({"/m/a.mp3"});
  ASSERT_TRUE(handoff.receiver);

  // a.mp3 is listed already, so only b.wav and c.mp2 are added, after it and in the order given,
  // and the list holds 3.
  handoff.receiver({"/m/b.wav", "/m/a.mp3", "/m/c.mp2"});

  EXPECT_EQ(program->window().fileList().count(), 3u);
  EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), "/m/a.mp3|/m/b.wav|/m/c.mp2");
}

TEST_F(MainProgramTest, CommandLineFilesAreListedBeforeTheWindowShowsAndSentAfter) {
  // The repeated a.mp3 is listed once, so two files are listed before the window shows.
  start({"/m/a.mp3", "/m/a.mp3", "/m/b.mp3"});
  EXPECT_EQ(windowShown, 1);
  EXPECT_EQ(listedWhenShown, 2u);
  // Of the values sent after the window showed, outcome values left out, the file string comes
  // first and the count of 2 is the very last value sent.
  const auto sentAfter = ScriptedMovie::withoutOutcomes(std::vector(
      movie.sets.begin() + static_cast<std::ptrdiff_t>(setsWhenShown), movie.sets.end()));
  ASSERT_EQ(sentAfter.size(), 2u);
  EXPECT_EQ(sentAfter[0], (std::pair<std::string, std::string>{"_root.mainData.fileString",
                                                               "/m/a.mp3|/m/b.mp3"}));
  EXPECT_EQ(movie.sets.back(),
            (std::pair<std::string, std::string>{"_root.mainData.newListUpdate", "2"}));
}

TEST_F(MainProgramTest, WithoutFilesTheWindowShowsAndTheMovieKeepsItsList) {
  start({});
  EXPECT_EQ(windowShown, 1);
  // Nothing is sent after the window shows and no clear is asked for, so the movie keeps its own
  // list.
  EXPECT_EQ(movie.sets.size(), setsWhenShown);
  EXPECT_TRUE(movie.lastSet("_root.mainData.clearList").empty());
  EXPECT_TRUE(program->window().batchState().isIdle);
}

TEST_F(MainProgramTest, StoredOutputSettingsAreShownAndUsedByTheFirstConversion) {
  const std::filesystem::path output = music.path() / "converted";
  std::filesystem::create_directory(output);
  // False makes the conversion write into the stored folder rather than beside the source.
  store("mainDecodeInSameFolder", "False");
  store("mainDecodePath", output.string());
  testing::writeToneWav(music.file("a.wav"), 44100, 2, 4410);
  start({music.file("a.wav")});
  EXPECT_EQ(movie.lastSet("_root.mainToSameFolder"), "False");
  EXPECT_EQ(movie.lastSet("_root.mainOutPath"), output.string());
  movie.raise("startconversion");
  EXPECT_TRUE(std::filesystem::exists(output / "a.mp3"));
  EXPECT_FALSE(std::filesystem::exists(music.file("a.mp3")));
}

TEST_F(MainProgramTest, AFirstStartWritesWhatTheEncoderLineAnnounces) {
  testing::writeToneWav(music.file("x.wav"), 44100, 2, 44100);
  start({music.file("x.wav")});
  // On a first start the movie gets sampling index 7 and bitrate index 9 with a text naming 128
  // kbit/s at 44100 Hz, and the frames encoded below bear that text out.
  EXPECT_EQ(movie.lastSet("_root.mp3Sampling"), "7");
  EXPECT_EQ(movie.lastSet("_root.mp3CurrentBitrate"), "9");
  EXPECT_EQ(movie.lastSet("_root.mp3PresetText"),
            "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo (mono sources stay mono)");
  movie.raise("startconversion");
  const auto frames = testing::readMpegFrames(music.file("x.mp3"));
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().rate, 44100);
  EXPECT_EQ(frames.back().bitrate, 128);
  EXPECT_EQ(frames.back().mode, 1) << "joint stereo (mpg123's MPG123_M_JOINT)";
}

TEST_F(MainProgramTest, TheEncoderLineAfterStartDescribesTheStoredSettingsAsLameUsesThem) {
  store("mp3SamplingFreq", "0");    // 8000 Hz
  store("mp3BitRateQuality", "8");  // 112 kbit/s, more than MPEG-2.5 allows
  start({});
  EXPECT_EQ(movie.lastSet("_root.mp3PresetText"),
            "MPEG-2.5 Layer III, 64 kbit/s CBR (112 kbit/s is not possible at 8000 Hz), 8000 Hz, "
            "joint stereo (mono sources stay mono)");
}

TEST_F(MainProgramTest, RelativeCommandLinePathsAreListedWithTheirRealFolder) {
  testing::writeToneWav(music.file("song.wav"), 44100, 2, 4410);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(music.path());
  // Three spellings of one file relative to the music folder; they resolve to one absolute path,
  // listed once.
  start({"song.wav", music.file("song.wav"), "./sub/../song.wav"});
  // The working folder is put back before converting; the listed path is absolute, so the
  // conversion still finds the file.
  std::filesystem::current_path(before);
  EXPECT_EQ(movie.lastSet("_root.mainData.fileString"), music.file("song.wav"));
  movie.raise("startconversion");
  EXPECT_TRUE(std::filesystem::exists(music.file("song.mp3")));
}

TEST_F(MainProgramTest, StoredWavOptionsAndEncoderQualityAreShownAndUsed) {
  // wavDecodeToCD True shows as wavAsOriginal false, and turns the 22050 Hz mono source into 44100
  // Hz stereo below.
  store("wavDecodeToCD", "True");
  store("wavNormalize", "True");
  store("wavNormalizeValue", "50");
  store("mp3Encoderquality", "9");
  testing::writeThroughAudioFile(music.file("voice.mp3"), 22050, 1,
                                 testing::musicLikeSamples(22050, 1, 22050));
  start({music.file("voice.mp3")});
  EXPECT_EQ(movie.lastSet("_root.wavAsOriginal"), "false");
  EXPECT_EQ(movie.lastSet("_root.wavNormalize"), "true");
  EXPECT_EQ(movie.lastSet("_root.wavNormalizeValue"), "50");
  EXPECT_EQ(movie.lastSet("_root.mp3EncoderQuality"), "9");

  movie.raise("startconversion");

  const auto wav = testing::readAllFrames(music.file("voice.wav"));
  EXPECT_EQ(wav.rate, 44100);
  EXPECT_EQ(wav.channels, 2);
  float peak = 0;
  for (const float sample : wav.samples) peak = std::max(peak, std::fabs(sample));
  // Normalising to 50 brings the peak to half of full scale.
  EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST_F(MainProgramTest, QuitInTheMiddleOfABatchStoresTheSettingsAndLeavesNoOutput) {
  testing::writeToneWav(music.file("long.wav"), 44100, 2, 44100 * 4);
  start({music.file("long.wav")});
  // The movie's option values are written and then announced with mp3optionupdated, as the movie
  // does when its options change.
  movie.movieWrites("_root.mp3CurrentBitrate", "11");
  movie.movieWrites("_root.mp3Preset", "0");
  movie.movieWrites("_root.mp3Sampling", "7");
  movie.movieWrites("_root.mp3ChannelMode", "1");
  movie.movieWrites("_root.mp3EncoderQuality", "2");
  movie.raise("mp3optionupdated");

  bool quitRaised = false;
  // Called while the batch yields: once the progress shows a non-zero percent, quit is raised, and
  // only once, from inside the conversion.
  desktop.onYield = [&](int) {
    const std::string percent = movie.lastSet("_root._root.currFPV");
    if (quitRaised || percent.empty() || percent == "0") return;
    quitRaised = true;
    movie.raise("quit");
  };
  // The quit ends the process from within the running conversion.
  EXPECT_THROW(movie.raise("startconversion"), ProcessEnded);
  ASSERT_TRUE(quitRaised);

  // No output of the stopped conversion is left beside the source.
  EXPECT_EQ(filesIn(music.path()), (std::set<std::string>{"long.wav"}));
  // The values stored at quit: the movie's mp3 choices under the hive's own names, and the other
  // values as this start had them.
  const std::pair<const char*, const char*> expected[] = {
      {"mainDecodeInSameFolder", "True"},
      {"wavDecodeToCD", "False"},
      {"wavNormalize", "False"},
      {"wavNormalizeValue", "100"},
      {"mp3PresetType", "0"},
      {"mp3SamplingFreq", "7"},
      {"mp3ChannelMode", "1"},
      {"mp3Encoderquality", "2"},
      {"mp3BitRateQuality", "11"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(storedValue(name), value) << name;
  // Any folder will do, as long as one is stored.
  EXPECT_NE(storedValue("mainDecodePath"), "<missing>");
}

// The loudness settings go from the hive to the movie, after every value
// the movie was always shown, come back through "loudnessoptionupdated", are
// used by the batch and are stored at quit.
TEST_F(MainProgramTest, LoudnessSettingsTravelFromTheHiveThroughTheMovieAndBack) {
  store("loudnessNormalize", "1");
  store("loudnessTarget", "-40");
  store("mp3ReplayGain", "Album");
  testing::writeToneWav(music.file("song.wav"), 44100, 2, 3 * 44100);
  start({music.file("song.wav")});

  // The index of the first value sent to that path, or the number of values sent if the path was
  // never sent one.
  const auto position = [&](const std::string& path) {
    for (std::size_t i = 0; i < movie.sets.size(); ++i)
      if (movie.sets[i].first == path) return i;
    return movie.sets.size();
  };
  // The output path is sent before any loudness value.
  EXPECT_LT(position("_root.mainOutPath"), position("_root.loudnessNormalize"));
  EXPECT_EQ(movie.lastSet("_root.loudnessNormalize"), "true");
  // The stored -40 is shown as -31, and below a written -4 comes back as -5; the value shown is
  // the target used.
  EXPECT_EQ(movie.lastSet("_root.loudnessTarget"), "-31");
  // The replay gain mode is written in lower case: Album shows as album, and TRACK is stored as
  // track.
  EXPECT_EQ(movie.lastSet("_root.mp3ReplayGain"), "album");

  movie.movieWrites("_root.loudnessTarget", "-4");
  movie.movieWrites("_root.mp3ReplayGain", "TRACK");
  movie.raise("loudnessoptionupdated");
  EXPECT_EQ(movie.lastSet("_root.loudnessTarget"), "-5") << "the target used is shown";
  EXPECT_TRUE(desktop.messages.empty());

  movie.raise("startconversion");
  // The converted file's status row reports the loudness reached and the gain a player is to
  // apply.
  const std::string row = movie.lastSet("_root.mainData.fileStatusText");
  // Brought up towards −5 LUFS, so a player is to turn it down.
  EXPECT_NE(row.find(" LUFS \u2192 \u2212"), std::string::npos) << row;
  EXPECT_NE(row.find(", track gain \u2212"), std::string::npos) << row;

  // Turning normalising off before quitting: quit stores False, while the target and the mode keep
  // their last values.
  movie.movieWrites("_root.loudnessNormalize", "false");
  movie.raise("loudnessoptionupdated");
  EXPECT_THROW(movie.raise("quit"), ProcessEnded);
  EXPECT_EQ(storedValue("loudnessNormalize"), "False");
  EXPECT_EQ(storedValue("loudnessTarget"), "-5");
  EXPECT_EQ(storedValue("mp3ReplayGain"), "track");
}

// A quit whose settings the hive did not take (here a full disk) says so
// before the program ends; the next start finds the settings saved before.
TEST_F(MainProgramTest, QuitTellsWhenTheSettingsCouldNotBeStored) {
  // The stored bitrate 8 becomes 11 in the movie, and the failed quit must leave 8 in the file.
  store("mp3BitRateQuality", "8");
  start({});
  movie.movieWrites("_root.mp3CurrentBitrate", "11");
  movie.raise("mp3optionupdated");
  {
    // The limit holds only within this block, so only the quit's write meets it.
    const testing::FileSizeLimit fullDisk(16);
    EXPECT_THROW(movie.raise("quit"), ProcessEnded);
  }
  ASSERT_FALSE(desktop.messages.empty());
  const testing::ShownMessage& shown = desktop.messages.back();
  EXPECT_TRUE(shown.text.starts_with("The settings could not be saved (")) << shown.text;
  // The message names a setting that was not saved.
  EXPECT_NE(shown.text.find("mp3BitRateQuality"), std::string::npos) << shown.text;
  EXPECT_EQ(shown.buttons, MessageButtons::ok);
  EXPECT_EQ(shown.caption, "Tonvale Converter");
  EXPECT_EQ(storedValue("mp3BitRateQuality"), "8");
}

}  // namespace
}  // namespace tonvale
