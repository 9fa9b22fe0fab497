// The desktop converter end to end: the real movie worked by clicks and keys,
// the real core, codecs and hive file; only the person is scripted.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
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
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/hostile_inputs.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;
using tonvale::testing::writeToneWav;

const std::string movieFolder = TONVALE_MOVIE_FOLDER;

struct Converter {
  explicit Converter(const TemporaryFolder& folder)
      : program(person, movieFolder, folder.file("registry.reg"), folder.file("kestra.lock")) {
    program.start({});
  }
  [[nodiscard]] MovieDriver movie() {
    return MovieDriver(program.window().window(), *program.window().movie());
  }
  [[nodiscard]] std::string variable(const char* path) {
    return program.player().getVariable(path);
  }
  [[nodiscard]] const FileList& list() { return program.program().window().fileList(); }

  ScriptedPerson person;
  DesktopProgram program;
};

// What the movie and the bars showed while a batch ran.
struct BatchWatch {
  int maxFilePercent = 0;
  double maxOverall = 0;
  bool barsShown = false;
};

int percentOf(const std::string& text) {
  return text.empty() ? 0 : std::stoi(text);
}
double overallOf(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text.empty() ? 0 : std::stod(text);
}

TEST(Converter, AddStartCancelAndConvertToTheEndThroughTheMovie) {
  // It follows each step of one file at a time; files side by side have
  // tests of their own.
  const tonvale::testing::ParallelismScope oneWorker{{1, 384, {}}};
  TemporaryFolder folder;
  const std::string first = folder.file("first tone.wav");
  const std::string second = folder.file("second tone.wav");
  // Long enough that a cancel clicked at 30 % lands well before the end, even
  // when the window handles events only once per display frame.
  writeToneWav(first, 44100, 2, 40 * 44100);
  writeToneWav(second, 44100, 2, 3 * 44100);
  Converter converter(folder);
  MovieDriver movie = converter.movie();

  // Add through the dialog; the movie lists both.
  converter.person.fileChoices.push_back({first, second});
  ASSERT_TRUE(movie.click("addButton"));
  ASSERT_EQ(converter.person.fileDialogs.size(), 1u);
  EXPECT_EQ(converter.person.fileDialogs[0].first, "Open Input Audio or Video File");
  EXPECT_EQ(converter.person.fileDialogs[0].second.at(0).description,
            "All Supported files (*.aif *.aifc *.aiff *.caf *.flac *.oga *.ogg *.opus *.rf64 "
            "*.w64 *.wav *.mp1 *.mp2 *.mp3 *.mpg)");
  ASSERT_NE(movie.item("fileRow1"), nullptr);
  EXPECT_EQ(converter.list().count(), 2u);

  // Start, watch the progress move and the bars show, then cancel from the
  // movie while the first file is half done.
  BatchWatch watch;
  HostProgressBar& pro = converter.program.desktop().progressBars().bar(ProgressBar::pro);
  HostProgressBar& proAll = converter.program.desktop().progressBars().bar(ProgressBar::proAll);
  bool cancelled = false;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    watch.maxFilePercent =
        std::max(watch.maxFilePercent, percentOf(converter.variable("_root._root.currFPV")));
    watch.maxOverall =
        std::max(watch.maxOverall, overallOf(converter.variable("_root.overAllProgValue")));
    watch.barsShown = watch.barsShown || (pro.isVisible() && proAll.isVisible());
    if (!cancelled && watch.maxFilePercent >= 30 && movie.item("cancelButton") != nullptr) {
      cancelled = movie.click("cancelButton");
    }
  });
  sampler.start(0);
  ASSERT_TRUE(movie.click("convertButton"));
  ASSERT_TRUE(waitUntil(
      [&] { return cancelled && converter.program.program().window().batchState().isIdle; }));
  sampler.stop();

  EXPECT_GE(watch.maxFilePercent, 30);
  EXPECT_GT(watch.maxOverall, 0);
  EXPECT_TRUE(watch.barsShown);
  EXPECT_FALSE(pro.isVisible());
  EXPECT_FALSE(proAll.isVisible());
  EXPECT_FALSE(std::filesystem::exists(folder.file("first tone.mp3")));
  EXPECT_NE(movie.item("convertButton"), nullptr);

  // Again, to the end: both outputs are written beside their sources and the
  // movie shows the batch as done until the person acknowledges it.
  ASSERT_TRUE(movie.click("convertButton"));
  ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }));
  EXPECT_EQ(converter.variable("_root.conversionComplete"), "1");
  for (const char* output : {"first tone.mp3", "second tone.mp3"}) {
    EXPECT_GT(std::filesystem::file_size(folder.file(output)), 10000u) << output;
  }
  EXPECT_FALSE(pro.isVisible());
  ASSERT_TRUE(movie.click("doneOkButton"));
  EXPECT_EQ(movie.item("doneOkButton"), nullptr);
  EXPECT_NE(movie.item("fileRow1"), nullptr);
  EXPECT_TRUE(converter.person.messages.empty());
}

// A WAV whose header promises ten seconds over 1,000 bytes of audio is a file
// cut short: the row fails with error 62 and no output is written.
TEST(Converter, AWavThatPromisesMoreThanItHoldsFailsAndWritesNothing) {
  TemporaryFolder folder;
  const std::string source = folder.file("promises.wav");
  tonvale::testing::writeTextFile(source, tonvale::testing::wavPromising(8000, 1, 160000, 1000));
  Converter converter(folder);
  MovieDriver movie = converter.movie();
  converter.person.fileChoices.push_back({source});
  ASSERT_TRUE(movie.click("addButton"));

  ASSERT_TRUE(movie.click("convertButton"));
  ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }));

  ASSERT_EQ(converter.person.messages.size(), 1u);
  EXPECT_EQ(converter.person.messages[0].text.rfind("Erro No62 occured.\r Error Description ", 0),
            0u)
      << converter.person.messages[0].text;
  EXPECT_EQ(converter.list().outcome(1).kind, OutcomeKind::failed);
  EXPECT_EQ(converter.variable("_root.mainData.fileStatus"), "failed");
  EXPECT_FALSE(std::filesystem::exists(folder.file("promises.mp3")));
}

// Another program writes the output's name while the window converts: the
// window asks before it replaces that file, keeps it on No, and on Yes puts
// the conversion there with the other file's permission bits.
TEST(Converter, AnOutputThatAppearedMeanwhileIsReplacedOnlyOnYes) {
  struct Case {
    MessageAnswer answer;
    OutcomeKind kind;
    bool theirsKept;
  };
  for (const Case& c : {Case{MessageAnswer::no, OutcomeKind::failed, true},
                        Case{MessageAnswer::yes, OutcomeKind::converted, false}}) {
    SCOPED_TRACE(c.answer == MessageAnswer::yes ? "Yes" : "No");
    TemporaryFolder folder;
    const std::string source = folder.file("song.wav");
    const std::string output = folder.file("song.mp3");
    writeToneWav(source, 44100, 2, 20 * 44100);
    Converter converter(folder);
    MovieDriver movie = converter.movie();
    converter.person.fileChoices.push_back({source});
    converter.person.answers.push_back(c.answer);
    ASSERT_TRUE(movie.click("addButton"));

    bool written = false;
    QTimer otherProgram;
    QObject::connect(&otherProgram, &QTimer::timeout, [&] {
      if (written || percentOf(converter.variable("_root._root.currFPV")) == 0) return;
      tonvale::testing::writeTextFile(output, "theirs");
      std::filesystem::permissions(
          output, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      written = true;
    });
    otherProgram.start(0);
    ASSERT_TRUE(movie.click("convertButton"));
    ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }));
    otherProgram.stop();

    ASSERT_TRUE(written) << "the batch ended before the other program wrote";
    ASSERT_EQ(converter.person.messages.size(), 1u);
    EXPECT_EQ(converter.person.messages[0].buttons, MessageButtons::yesNo);
    EXPECT_NE(converter.person.messages[0].text.find(
                  output + " appeared while the conversion ran. Do you want to overwrite it ?"),
              std::string::npos)
        << converter.person.messages[0].text;
    EXPECT_EQ(converter.list().outcome(1).kind, c.kind);
    if (c.theirsKept) {
      EXPECT_EQ(tonvale::testing::readFileBytes(output), "theirs");
    } else {
      EXPECT_EQ(tonvale::testing::readAllFrames(output).frames(), 20 * 44100);
    }
    EXPECT_EQ(std::filesystem::status(output).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(names.count("song.mp3") + names.count("song.wav"), 2u);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& name) {
      return name.starts_with(".song");
    })) << "no temporary file is left";
  }
}

TEST(Converter, RemoveTheSelectedFileAndClearTheList) {
  TemporaryFolder folder;
  Converter converter(folder);
  MovieDriver movie = converter.movie();
  converter.person.fileChoices.push_back({"/m/a.wav", "/m/b.mp3", "/m/c.mp2"});
  ASSERT_TRUE(movie.click("addButton"));
  ASSERT_TRUE(movie.click("fileRow1"));
  ASSERT_TRUE(movie.click("removeButton"));
  ASSERT_EQ(converter.list().count(), 2u);
  EXPECT_EQ(converter.list().at(1), "/m/a.wav");
  EXPECT_EQ(converter.list().at(2), "/m/c.mp2");
  EXPECT_EQ(movie.item("fileRow2"), nullptr);

  ASSERT_TRUE(movie.click("clearButton"));
  EXPECT_TRUE(converter.list().empty());
  EXPECT_NE(movie.item("emptyHint"), nullptr);

  // The same list again after a clear shows again.
  converter.person.fileChoices.push_back({"/m/a.wav", "/m/c.mp2"});
  ASSERT_TRUE(movie.click("addButton"));
  EXPECT_NE(movie.item("fileRow1"), nullptr);
}

TEST(Converter, AboutShowsTheVersionTheProgramSets) {
  TemporaryFolder folder;
  Converter converter(folder);
  MovieDriver movie = converter.movie();
  ASSERT_TRUE(movie.click("aboutButton"));
  EXPECT_EQ(converter.variable("_root.mainData.version"), "7.5.0.0");
  EXPECT_EQ(movie.property("versionText", "text").toString(), "Version 7.5.0.0");
  ASSERT_TRUE(movie.click("aboutCloseButton"));
  EXPECT_EQ(movie.item("versionText"), nullptr);
}

TEST(Converter, AFailureNoHandlerCaughtIsShownAndTheProgramGoesOn) {
  TemporaryFolder folder;
  Converter converter(folder);
  converter.program.window().commands().fscommand(QStringLiteral("presetupdated"),
                                                  QStringLiteral("not a number"));
  ASSERT_EQ(converter.person.messages.size(), 1u);
  EXPECT_EQ(converter.person.messages[0].text.rfind("Erro No13 occured.\r Error Description ", 0),
            0u)
      << converter.person.messages[0].text;
  EXPECT_EQ(converter.person.messages[0].caption, "Tonvale Converter");
  converter.person.fileChoices.push_back({"/m/a.wav"});
  MovieDriver movie = converter.movie();
  ASSERT_TRUE(movie.click("addButton"));
  EXPECT_EQ(converter.list().count(), 1u);
}

TEST(Converter, DroppedFilesOfTheFiveKindsAreListedAndShownAtOnceOtherFilesAreNot) {
  TemporaryFolder folder;
  Converter converter(folder);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/m/dropped.wav"), QUrl::fromLocalFile("/m/notes.txt"),
                QUrl::fromLocalFile("/m/dropped.mp2"), QUrl::fromLocalFile("/m/LOUD.MP3")});
  QQuickWindow& window = converter.program.window().window();
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  ASSERT_EQ(converter.list().count(), 3u);
  EXPECT_EQ(converter.list().at(1), "/m/dropped.wav");
  EXPECT_EQ(converter.list().at(2), "/m/dropped.mp2");
  EXPECT_EQ(converter.list().at(3), "/m/LOUD.MP3");
  // the movie is told at once, so the rows and the Convert button show
  EXPECT_EQ(converter.program.player().getVariable("_root.mainData.fileString"),
            "/m/dropped.wav|/m/dropped.mp2|/m/LOUD.MP3");
}

TEST(Converter, ARightButtonPressOnTheMovieIsSwallowed) {
  TemporaryFolder folder;
  Converter converter(folder);
  QQuickWindow& window = converter.program.window().window();
  const QPointF on(320, 260);
  QMouseEvent right(QEvent::MouseButtonPress, on, window.mapToGlobal(on), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QMouseEvent left(QEvent::MouseButtonPress, on, window.mapToGlobal(on), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  left.setAccepted(false);
  right.setAccepted(false);
  // A filtered event never reaches the window, so it stays unaccepted;
  // the movie takes the left press.
  QCoreApplication::sendEvent(&window, &right);
  QCoreApplication::sendEvent(&window, &left);
  EXPECT_FALSE(right.isAccepted());
  EXPECT_TRUE(left.isAccepted());
}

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
