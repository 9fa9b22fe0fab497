// Files of a later start reaching the window that is already open: the first
// copy runs here, offscreen; the later start is the real kestra program.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kestra/desktop/desktop_program.h"
#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/local_socket_handoff.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;
using Paths = std::vector<std::string>;

// The first copy, with its lock where the real program looks for it when
// XDG_RUNTIME_DIR is the runtime folder given.
struct RunningCopy {
  explicit RunningCopy(const TemporaryFolder& runtime)
      : program(person, TONVALE_MOVIE_FOLDER, runtime.file("registry.reg"),
                runtime.file("tonvale-kestra.lock")) {}

  [[nodiscard]] Paths listed() {
    const FileList& list = program.program().window().fileList();
    Paths paths;
    for (std::size_t i = 1; i <= list.count(); ++i) paths.push_back(list.at(i));
    return paths;
  }

  ScriptedPerson person;
  DesktopProgram program;
};

void prepareKestra(QProcess& kestra, const TemporaryFolder& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
  environment.insert("TONVALE_REGISTRY", QString::fromStdString(runtime.file("registry.reg")));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  kestra.setProcessEnvironment(environment);
}

QStringList argumentsOf(const Paths& files) {
  QStringList arguments;
  for (const std::string& file : files) arguments << QString::fromStdString(file);
  return arguments;
}

// Starts the real program with these files and lets this process's event
// loop run until it has ended; its exit code, or -1 when it did not end.
int startKestra(const TemporaryFolder& runtime, const Paths& files) {
  QProcess kestra;
  prepareKestra(kestra, runtime);
  QElapsedTimer timer;
  timer.start();
  kestra.start(KESTRA_PROGRAM, argumentsOf(files));
  if (!waitUntil([&] { return kestra.state() == QProcess::NotRunning; })) {
    kestra.kill();
    kestra.waitForFinished();
    return -1;
  }
  // For the record (scripts and people read it); not a condition of the test.
  std::printf("the later start ended after %lld ms\n", static_cast<long long>(timer.elapsed()));
  return kestra.exitStatus() == QProcess::NormalExit ? kestra.exitCode() : -1;
}

TEST(Handoff, ALaterStartHandsItsFilesToTheRunningWindowInOrderOnce) {
  TemporaryFolder runtime;
  RunningCopy first(runtime);
  first.program.start({"/music/a.mp3"});

  EXPECT_EQ(startKestra(runtime, {"/music/b c.wav", "/music/d.mp3"}), 0);
  EXPECT_TRUE(waitUntil([&] { return first.listed().size() == 3; }));
  EXPECT_EQ(first.listed(), (Paths{"/music/a.mp3", "/music/b c.wav", "/music/d.mp3"}));
  EXPECT_EQ(first.program.player().getVariable("_root.mainData.fileString"),
            "/music/a.mp3|/music/b c.wav|/music/d.mp3");

  // The same files again, and one more: each stays listed once.
  EXPECT_EQ(startKestra(runtime, {"/music/d.mp3", "/music/Ünïcödé 歌.mp3", "/music/a.mp3"}), 0);
  EXPECT_TRUE(waitUntil([&] { return first.listed().size() == 4; }));
  EXPECT_EQ(first.listed(),
            (Paths{"/music/a.mp3", "/music/b c.wav", "/music/d.mp3", "/music/Ünïcödé 歌.mp3"}));
  EXPECT_TRUE(first.person.messages.empty());
}

// Starts the real program from `folder` with these arguments, as a shell in
// that folder would; its exit code, or -1 when it did not end.
int startKestraIn(const TemporaryFolder& runtime, const std::string& folder,
                  const Paths& arguments) {
  QProcess kestra;
  prepareKestra(kestra, runtime);
  kestra.setWorkingDirectory(QString::fromStdString(folder));
  kestra.start(KESTRA_PROGRAM, argumentsOf(arguments));
  if (!waitUntil([&] { return kestra.state() == QProcess::NotRunning; })) {
    kestra.kill();
    kestra.waitForFinished();
    return -1;
  }
  return kestra.exitStatus() == QProcess::NormalExit ? kestra.exitCode() : -1;
}

// This process's folder for a while: the running window's own folder.
struct InFolder {
  explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(before); }
  std::filesystem::path before = std::filesystem::current_path();
};

void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream{path};
}

// `cd B; kestra onlyhere.wav song.wav album` while the window runs in A: the
// files of B, the folder's audio in name order, and a note of what it left.
TEST(Handoff, ALaterStartFromAnotherFolderHandsItsOwnFilesAndFolders) {
  TemporaryFolder runtime;
  TemporaryFolder a;
  TemporaryFolder b;
  touch(a.file("song.wav"));  // the same name in the window's folder
  for (const char* name : {"onlyhere.wav", "song.wav", "album/b.mp3", "album/A.wav",
                           "album/cover.jpg", "album/disc 2/c.mp2"})
    touch(b.file(name));
  const InFolder window(a.path());
  RunningCopy first(runtime);
  first.program.start({});
  tonvale::testing::MovieDriver movie(first.program.window().window(),
                                      *first.program.window().movie());

  EXPECT_EQ(startKestraIn(runtime, b.path().string(),
                          {"onlyhere.wav", "song.wav", "album", "./album/../song.wav"}),
            0);
  const Paths expected{b.file("onlyhere.wav"), b.file("song.wav"), b.file("album/A.wav"),
                       b.file("album/b.mp3"), b.file("album/disc 2/c.mp2")};
  EXPECT_TRUE(waitUntil([&] { return first.listed().size() == expected.size(); }));
  EXPECT_EQ(first.listed(), expected);
  ASSERT_TRUE(waitUntil([&] { return movie.item("skippedNoteText") != nullptr; }));
  EXPECT_EQ(movie.property("skippedNoteText", "text").toString().toStdString(),
            "1 file skipped: not audio that Tonvale Converter reads");
  // The rows name the files' own folder.
  EXPECT_EQ(movie.property("fileRowDetail1", "text").toString().toStdString(), b.path().string());
  EXPECT_TRUE(first.person.messages.empty());
}

// An older later start sent its paths as they were typed: the window cannot
// know their folder, so it lists none of the relative ones and says so.
TEST(Handoff, RelativePathsFromAnOlderSenderAreLeftOutAndTold) {
  TemporaryFolder runtime;
  TemporaryFolder a;
  touch(a.file("song.wav"));
  const InFolder window(a.path());
  RunningCopy first(runtime);
  first.program.start({});
  tonvale::testing::MovieDriver movie(first.program.window().window(),
                                      *first.program.window().movie());

  InstanceLock later(runtime.file("tonvale-kestra.lock"));
  LocalSocketHandoff olderSender(later, runtime.file("tonvale-kestra.socket"), {},
                                 std::chrono::milliseconds(5000));
  InstanceHandoff::Outcome outcome = InstanceHandoff::Outcome::firstCopy;
  std::thread sending([&] { outcome = olderSender.handOver({"song.wav", "/music/x.mp3"}); });
  EXPECT_TRUE(waitUntil([&] { return first.listed().size() == 1; }));
  sending.join();

  EXPECT_EQ(outcome, InstanceHandoff::Outcome::handedOver);
  EXPECT_EQ(first.listed(), (Paths{"/music/x.mp3"}));
  ASSERT_TRUE(waitUntil([&] { return movie.item("skippedNoteText") != nullptr; }));
  EXPECT_EQ(movie.property("skippedNoteText", "text").toString().toStdString(),
            "1 file skipped: its folder was not sent with its name");
}

// The movie contract says handed files join a batch that runs: the batch
// goes on to the end of the list, which now holds them.
TEST(Handoff, FilesHandedDuringABatchAreConvertedByIt) {
  TemporaryFolder runtime;
  TemporaryFolder music;
  const std::string first = music.file("first tone.wav");
  const std::string later = music.file("later tone.wav");
  tonvale::testing::writeToneWav(first, 44100, 2, 60 * 44100);  // long enough to be running still
  tonvale::testing::writeToneWav(later, 44100, 2, 44100);
  RunningCopy running(runtime);
  running.program.start({first});
  tonvale::testing::MovieDriver movie(running.program.window().window(),
                                      *running.program.window().movie());

  QProcess kestra;
  prepareKestra(kestra, runtime);
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const std::string percent = running.program.player().getVariable("_root._root.currFPV");
    if (percent.empty() || std::stoi(percent) < 1) return;
    sampler.stop();
    // Inside one of the batch's yields: the batch stands still while the
    // later start hands its file over (the running copy answers from the
    // events handled here), however fast the machine converts.
    kestra.start(KESTRA_PROGRAM, argumentsOf({later}));
    waitUntil([&] { return kestra.state() == QProcess::NotRunning; });
  });
  sampler.start(0);
  ASSERT_TRUE(movie.click("convertButton"));
  ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }, 60000));
  sampler.stop();
  ASSERT_TRUE(waitUntil([&] { return kestra.state() == QProcess::NotRunning; }));

  EXPECT_EQ(kestra.exitCode(), 0);
  EXPECT_EQ(running.listed(), (Paths{first, later}));
  EXPECT_TRUE(std::filesystem::exists(music.file("first tone.mp3")));
  EXPECT_TRUE(std::filesystem::exists(music.file("later tone.mp3")));
  EXPECT_TRUE(running.person.messages.empty());
}

// The window's event loop and its hand-off while one long file converts, at
// the slowest encoder quality and at the default: a timer of 20 ms keeps
// ticking, and a later start is answered at once. The bounds are far above
// what the machine needs (the gaps measured are printed), so that only an
// event loop that waits for the encoder fails them: that one stood still for
// seconds at a time.
TEST(Handoff, TheWindowKeepsAnsweringWhileALongFileConverts) {
  TemporaryFolder music;
  const std::string first = music.file("long tone.wav");
  tonvale::testing::writeToneWav(first, 44100, 2, 60 * 44100);
  for (const char* quality : {"0", "3"}) {
    SCOPED_TRACE(std::string("quality ") + quality);
    TemporaryFolder runtime;
    const std::string later = music.file(std::string("later ") + quality + ".wav");
    tonvale::testing::writeToneWav(later, 44100, 2, 4410);
    RunningCopy running(runtime);
    running.program.start({first});
    running.program.player().setVariable("_root.mp3EncoderQuality", quality);
    running.program.window().commands().fscommand(QStringLiteral("mp3optionupdated"));
    tonvale::testing::MovieDriver movie(running.program.window().window(),
                                        *running.program.window().movie());
    running.person.answers.assign(4, MessageAnswer::yes);

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (sinceTick.isValid()) longestGap = std::max(longestGap, sinceTick.elapsed());
      sinceTick.start();
      ++ticks;
    });
    std::thread laterStart;
    InstanceHandoff::Outcome handed = InstanceHandoff::Outcome::firstCopy;
    qint64 answeredIn = -1;
    QTimer handOverOnce;
    handOverOnce.setSingleShot(true);
    QObject::connect(&handOverOnce, &QTimer::timeout, [&] {
      // A later start, while the batch runs; it gives up after a second.
      laterStart = std::thread([&] {
        InstanceLock lock(runtime.file("tonvale-kestra.lock"));
        LocalSocketHandoff handoff(lock, runtime.file("tonvale-kestra.socket"), {},
                                   std::chrono::milliseconds(1000));
        QElapsedTimer timer;
        timer.start();
        handed = handoff.handOver({later});
        answeredIn = timer.elapsed();
      });
    });
    // The batch runs inside the click, its events inside the batch's yields.
    ticker.start(20);
    handOverOnce.start(500);
    ASSERT_TRUE(movie.click("convertButton"));
    ASSERT_TRUE(waitUntil([&] { return movie.item("doneOkButton") != nullptr; }, 120000));
    ticker.stop();
    if (laterStart.joinable()) laterStart.join();

    std::printf("quality %s: %d ticks, longest gap %lld ms, hand-off answered in %lld ms\n",
                quality, ticks, static_cast<long long>(longestGap),
                static_cast<long long>(answeredIn));
    EXPECT_LT(longestGap, 250) << "the event loop stood still";
    EXPECT_EQ(handed, InstanceHandoff::Outcome::handedOver);
    EXPECT_EQ(running.listed(), (Paths{first, later}));
    EXPECT_TRUE(std::filesystem::exists(music.file(std::string("later ") + quality + ".mp3")))
        << "the handed file joined the batch";
  }
}

TEST(Handoff, ALaterStartThatGivesUpHasItsFilesLeftOut) {
  TemporaryFolder runtime;
  RunningCopy running(runtime);
  running.program.start({"/music/a.mp3"});
  InstanceHandoff::Outcome outcome = InstanceHandoff::Outcome::handedOver;
  std::thread laterStart([&] {
    InstanceLock lock(runtime.file("tonvale-kestra.lock"));
    LocalSocketHandoff handoff(lock, runtime.file("tonvale-kestra.socket"), {},
                               std::chrono::milliseconds(300));
    outcome = handoff.handOver({"/music/b.mp3"});
  });
  // The window hears nothing until the later start has given up.
  laterStart.join();
  waitUntil([] { return false; }, 500);

  EXPECT_EQ(outcome, InstanceHandoff::Outcome::notAnswering);
  EXPECT_EQ(running.listed(), Paths{"/music/a.mp3"}) << "files its sender gave up on were added";
}

TEST(Handoff, ACopyThatHoldsTheLockButDoesNotAnswerIsReported) {
  TemporaryFolder runtime;
  InstanceLock running(runtime.file("tonvale-kestra.lock"));
  ASSERT_FALSE(running.heldElsewhere());  // taken, but nothing listens
  InstanceLock later(runtime.file("tonvale-kestra.lock"));
  LocalSocketHandoff handoff(later, runtime.file("tonvale-kestra.socket"), {},
                             std::chrono::milliseconds(300));

  EXPECT_EQ(handoff.handOver({"/music/a.mp3"}), InstanceHandoff::Outcome::notAnswering);
}

TEST(Handoff, ACopyThatEndsWhileALaterStartWaitsLeavesItTheWindow) {
  TemporaryFolder runtime;
  InstanceLock running(runtime.file("tonvale-kestra.lock"));
  ASSERT_FALSE(running.heldElsewhere());
  InstanceLock later(runtime.file("tonvale-kestra.lock"));
  LocalSocketHandoff handoff(later, runtime.file("tonvale-kestra.socket"), {},
                             std::chrono::milliseconds(5000));

  std::thread ending([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    running.release();
  });
  const InstanceHandoff::Outcome outcome = handoff.handOver({"/music/a.mp3"});
  ending.join();

  EXPECT_EQ(outcome, InstanceHandoff::Outcome::firstCopy);
  EXPECT_FALSE(later.heldElsewhere());  // this start holds the lock now
}

TEST(Handoff, MessagesAreReadOnlyWhenWholeAndWellFormed) {
  const QByteArray whole = handoffMessage({"/a b.wav", "", "/ü.mp3"});
  Paths paths;
  EXPECT_EQ(readHandoffMessage(whole, paths), MessageState::complete);
  EXPECT_EQ(paths, (Paths{"/a b.wav", "", "/ü.mp3"}));

  for (qsizetype cut = 0; cut < whole.size(); ++cut) {
    EXPECT_EQ(readHandoffMessage(whole.left(cut), paths), MessageState::incomplete) << cut;
  }
  static constexpr char oneTooMany[] = "kestra-files 1\n1\n/a\0/b\0";
  const QByteArray invalid[] = {"GET / HTTP/1.0\n", "kestra-files 1\nx\n",
                                QByteArray(oneTooMany, sizeof oneTooMany - 1)};
  for (const QByteArray& bytes : invalid) {
    EXPECT_EQ(readHandoffMessage(bytes, paths), MessageState::invalid) << bytes.constData();
  }
}

}  // namespace
}  // namespace tonvale::desktop
