// The real window, offscreen, worked by clicks and keys: a batch never writes
// over its own files, the report at its end belongs to it, the keys stay
// where the user sees them, and the window fits the screen it is on.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/source_fingerprints.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::SourceFingerprints;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;

struct Window {
  explicit Window(const TemporaryFolder& folder)
      : program(person, TONVALE_MOVIE_FOLDER, folder.file("registry.reg"),
                folder.file("kestra.lock")) {
    program.start({});
  }
  [[nodiscard]] MovieDriver movie() {
    return MovieDriver(program.window().window(), *program.window().movie());
  }
  [[nodiscard]] QQuickWindow& window() { return program.window().window(); }
  [[nodiscard]] const FileList& list() { return program.program().window().fileList(); }
  [[nodiscard]] QString text(const char* item) { return movie().property(item, "text").toString(); }
  // Lists the files through the dialog, as a person adds them.
  void add(const std::vector<std::string>& files) {
    person.fileChoices.push_back(files);
    ASSERT_TRUE(movie().click("addButton"));
  }
  // Converts the list from the Convert button and waits for the report.
  void convert() {
    ASSERT_TRUE(movie().click("convertButton"));
    ASSERT_TRUE(waitUntil([&] { return movie().item("doneOkButton") != nullptr; }, 60000));
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window(), key, modifiers);
    movie().settle();
  }

  ScriptedPerson person;
  DesktopProgram program;
};

// A visible item anywhere in the window, pop-ups included (they live in the
// window's overlay, outside the movie).
QQuickItem* findInWindow(QQuickItem* from, const QString& name) {
  if (from == nullptr || !from->isVisible()) return nullptr;
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = findInWindow(child, name)) return found;
  return nullptr;
}

bool inside(const QQuickItem* item, const QQuickItem* ancestor) {
  for (; item != nullptr; item = item->parentItem())
    if (item == ancestor) return true;
  return false;
}

// While files run side by side the progress card names the file whose
// percent it shows: the first running one, whose outcome comes next.
TEST(WindowTruth, TheProgressCardNamesTheFileWhosePercentItShows) {
  const tonvale::testing::ParallelismScope threeWorkers{{3, 384, {}}};
  TemporaryFolder folder;
  std::vector<std::string> files{folder.file("L2.wav")};
  testing::writeToneWav(files[0], 44100, 2, 90 * 44100);
  for (const char* name : {"b.wav", "s1.wav", "s2.wav"}) {
    files.push_back(folder.file(name));
    testing::writeToneWav(files.back(), 44100, 2, 2 * 44100);
  }
  Window window(folder);
  window.add(files);
  // The batch runs inside the click, the window's events in its yields:
  // the card is looked at from a timer of the window's own event loop.
  int compared = 0;
  bool othersDone = false;
  QQuickItem* card = window.program.window().movie()->findChild<QQuickItem*>("progressCard");
  ASSERT_NE(card, nullptr);
  QTimer look;
  look.setInterval(15);
  QObject::connect(&look, &QTimer::timeout, [&] {
    const std::string rows = window.program.player().getVariable("_root.mainData.filePercents");
    const std::size_t first = rows.find_first_not_of('|');
    if (first == std::string::npos) return;
    const auto row = static_cast<std::size_t>(std::count(rows.begin(), rows.begin() + first, '|'));
    const QString name = card->property("currentName").toString();
    EXPECT_EQ(name.toStdString(), std::filesystem::path(files[row]).filename().string())
        << "rows " << rows;
    ++compared;
    othersDone = othersDone || (std::filesystem::exists(folder.file("s2.mp3")) && row == 0);
  });
  look.start();
  window.convert();
  look.stop();
  EXPECT_GT(compared, 0);
  EXPECT_TRUE(othersDone) << "the short files were written while the long one ran";
}

TEST(WindowTruth, ABatchThatWouldWriteOverItsOwnFilesWritesNothingAndSaysWhy) {
  TemporaryFolder folder;
  const std::string wav = folder.file("song.wav");
  const std::string mp3 = folder.file("song.mp3");
  testing::writeToneWav(wav, 44100, 2, 22050);
  testing::writeThroughAudioFile(mp3, 44100, 2, testing::musicLikeSamples(44100, 2, 22050));
  const SourceFingerprints sources({wav, mp3});
  Window window(folder);
  window.person.answers.assign(4, MessageAnswer::yes);
  window.add({wav, mp3});
  window.convert();

  EXPECT_EQ(sources.changed(), std::vector<std::string>{});
  EXPECT_TRUE(window.person.messages.empty()) << "no question, no box";
  EXPECT_EQ(window.text("fileRowStatus0"), "clash");
  EXPECT_EQ(window.text("fileRowStatus1"), "clash");
  EXPECT_EQ(window.text("doneHeading"), "Done, not every file converted");
  EXPECT_EQ(window.text("doneSummary"), "2 not written (name clash).");
  ASSERT_TRUE(window.movie().click("fileRow0"));
  EXPECT_TRUE(window.text("fileRowDetail0")
                  .startsWith(QString::fromStdString("Not converted: its output " + mp3 +
                                                     " is itself a file")))
      << window.text("fileRowDetail0").toStdString();
}

TEST(WindowTruth, EachConvertedRowSaysWhatWasWritten) {
  TemporaryFolder folder;
  const std::string wav = folder.file("voice.wav");
  testing::writeToneWav(wav, 22050, 1, 11025);
  Window window(folder);
  window.add({wav});
  window.convert();
  ASSERT_TRUE(window.movie().click("fileRow0"));
  EXPECT_EQ(window.text("fileRowDetail0").toStdString(),
            "Converted to " + folder.file("voice.mp3") + ": 128 kbit/s CBR, 44,100 Hz, mono");
}

// Before a batch each row says what its file will become; a kind the program
// does not read gets no promise.
TEST(WindowTruth, EachRowSaysWhatItsFileBecomes) {
  TemporaryFolder folder;
  const std::vector<std::pair<std::string, QString>> rows{
      {"a.wav", "\u2192 MP3"},  {"b.flac", "\u2192 MP3"},
      {"c.AIFF", "\u2192 MP3"}, {"d.ogg", "\u2192 MP3"},
      {"e.opus", "\u2192 MP3"}, {"f.rf64", "\u2192 MP3"},
      {"g.mp3", "\u2192 WAV"},  {"h.MP2", "\u2192 WAV"},
      {"i.mpg", "\u2192 WAV"},  {"j.txt", ""}};
  std::vector<std::string> files;
  for (const auto& [name, shown] : rows) {
    files.push_back(folder.file(name));
    testing::writeToneWav(files.back(), 8000, 1, 800);
  }
  Window window(folder);
  window.add(files);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string item = "fileRowStatus" + std::to_string(i);
    EXPECT_EQ(window.text(item.c_str()), rows[i].second) << rows[i].first;
  }
}

TEST(WindowTruth, TheReportGoesWithAClearANewListOrANewBatchAndOnlyTellsItsBatch) {
  TemporaryFolder folder;
  const std::string a = folder.file("a.wav");
  const std::string b = folder.file("b.wav");
  testing::writeToneWav(a, 44100, 2, 4410);
  testing::writeToneWav(b, 44100, 2, 4410);
  Window window(folder);
  window.add({a});
  window.convert();
  EXPECT_EQ(window.text("doneHeading"), "All done");
  EXPECT_EQ(window.text("doneSummary"), "1 converted.");

  // Files handed over by a later start: a new list, and the report goes.
  window.program.program().window().files().addFilesToList({b});
  EXPECT_EQ(window.movie().item("doneOkButton"), nullptr);
  EXPECT_EQ(window.movie().item("progressCard"), nullptr);

  window.person.answers.assign(2, MessageAnswer::yes);
  window.convert();
  EXPECT_EQ(window.text("doneSummary"), "2 converted.");
  ASSERT_TRUE(window.movie().click("clearButton"));
  EXPECT_EQ(window.movie().item("progressCard"), nullptr) << "Clear takes the report with it";

  // A later start's files on the empty list after a report: no report at
  // all, let alone one that counts the list.
  window.add({a, b});
  EXPECT_EQ(window.movie().item("progressCard"), nullptr);
}

TEST(WindowTruth, EnterOnTheReportOnlyClosesIt) {
  TemporaryFolder folder;
  const std::string a = folder.file("a.wav");
  testing::writeToneWav(a, 44100, 2, 4410);
  Window window(folder);
  window.add({a});
  window.convert();
  window.key(Qt::Key_Tab);
  window.key(Qt::Key_Tab);
  EXPECT_EQ(window.window().activeFocusItem(), window.movie().item("doneOkButton"))
      << "Tab stays on the report";
  window.key(Qt::Key_Return);
  EXPECT_EQ(window.movie().item("doneOkButton"), nullptr);
  EXPECT_TRUE(window.person.messages.empty()) << "no batch started again (it would ask first)";
  EXPECT_TRUE(window.program.program().window().batchState().isIdle);
}

TEST(WindowTruth, KeysStayInsideAnOpenSheetAndNothingBehindItActs) {
  TemporaryFolder folder;
  Window window(folder);
  window.add({"/m/a.wav", "/m/b.mp3"});
  for (const char* opener : {"optionsButton", "aboutButton"}) {
    SCOPED_TRACE(opener);
    ASSERT_TRUE(window.movie().click(opener));
    QQuickItem* sheet =
        window.movie().item(std::string(opener) == "optionsButton" ? "optionsSheet" : "aboutSheet");
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 30; ++i) {
      window.key(i % 2 == 0 ? Qt::Key_Tab : Qt::Key_Backtab);
      window.key(Qt::Key_Tab);
      ASSERT_TRUE(inside(window.window().activeFocusItem(), sheet))
          << "Tab left the sheet for "
          << (window.window().activeFocusItem()
                  ? window.window().activeFocusItem()->objectName().toStdString()
                  : std::string("nothing"));
    }
    window.key(Qt::Key_Escape);
    EXPECT_EQ(window.list().count(), 2u) << "no key reached the buttons behind the sheet";
  }
  for (const char* behind : {"clearButton", "removeButton", "addButton", "convertButton"}) {
    ASSERT_TRUE(window.movie().click("optionsButton"));
    EXPECT_FALSE(window.movie().click(behind)) << behind << " acts behind the open sheet";
    window.key(Qt::Key_Escape);
  }
}

TEST(WindowTruth, ALongListShowsItsScrollBarAndCountAndADragShowsWhereItLands) {
  TemporaryFolder folder;
  Window window(folder);
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("/m/take " + std::to_string(i) + ".wav");
  window.add(many);
  EXPECT_EQ(window.text("fileCountText"), "20 files");
  QQuickItem* bar = window.movie().item("fileScrollBar");
  ASSERT_NE(bar, nullptr) << "no scroll bar on a list longer than its view";
  EXPECT_GT(bar->property("size").toDouble(), 0.0);
  EXPECT_LT(bar->property("size").toDouble(), 1.0);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/m/dropped.wav")});
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window.window(), &enter);
  EXPECT_NE(window.movie().item("dropHint"), nullptr) << "nothing shows where the drop lands";
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(&window.window(), &leave);
  EXPECT_EQ(window.movie().item("dropHint"), nullptr);
}

TEST(WindowTruth, PresetsShowTheirOwnValuesAndChoiceListsOpenAtTheirFirstEntry) {
  TemporaryFolder folder;
  Window window(folder);
  ASSERT_TRUE(window.movie().click("optionsButton"));
  ASSERT_TRUE(window.movie().click("tab1"));

  // The sampling list, opened from the box, shows 8 kHz.
  ASSERT_TRUE(window.movie().click("samplingBox"));
  window.movie().settle();
  QQuickItem* choices = findInWindow(window.window().contentItem(), QStringLiteral("choiceList"));
  ASSERT_NE(choices, nullptr);
  EXPECT_LE(choices->property("contentHeight").toDouble(), choices->height() + 0.5)
      << "the list does not show all of its entries";
  EXPECT_DOUBLE_EQ(choices->property("contentY").toDouble(), 0.0);
  window.key(Qt::Key_Escape);

  // Preset Standard: the greyed fields show what it writes, the line says so
  // in full.
  window.program.player().setVariable("_root.mp3Preset", "2");
  window.program.window().commands().fscommand(QStringLiteral("presetupdated"),
                                               QStringLiteral("2"));
  EXPECT_EQ(window.text("bitrateText"), "VBR");
  EXPECT_EQ(window.movie().property("samplingBox", "displayText").toString(), "The source's rate");
  EXPECT_EQ(window.movie().property("channelBox", "displayText").toString(), "Joint stereo");
  QQuickItem* line = window.movie().item("presetText");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(window.text("presetText").contains("the source's sampling rate"));
  EXPECT_FALSE(line->property("truncated").toBool()) << "the encoder line is cut off";
}

TEST(WindowTruth, OnASmallScreenTheWholeWindowIsDrawnSmallerAndPlacedOnIt) {
  TemporaryFolder folder;
  Window window(folder);
  // 1280 x 900 pixels at a scale factor of 2, less a panel.
  const QRect area(0, 24, 640, 426);
  window.program.window().placeOn(area);
  const QRect placed = window.window().geometry();
  EXPECT_TRUE(area.contains(placed))
      << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  const qreal scale = window.program.window().stageScale();
  EXPECT_LT(scale, 1.0);
  EXPECT_NEAR(placed.height(), 517 * scale, 1.0);
  // The bars shrink with the movie, so they stay over its labels.
  HostProgressBar& bar = window.program.desktop().progressBars().bar(ProgressBar::pro);
  EXPECT_NEAR(bar.mapToScene(QPointF(0, 0)).x(), 200 * scale, 0.5);
  // A click still lands on the button it is aimed at.
  window.person.fileChoices.push_back({"/m/a.wav"});
  ASSERT_TRUE(window.movie().click("addButton"));
  EXPECT_EQ(window.list().count(), 1u);
}

}  // namespace
}  // namespace tonvale::desktop
