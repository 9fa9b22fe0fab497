// The desktop converter end to end: the real movie worked by clicks and keys,
// the real core, codecs and hive file; only the person is scripted.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <set>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/converter_fixture.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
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

}  // namespace
}  // namespace tonvale::desktop
