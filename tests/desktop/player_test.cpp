// The player on its own: the variable store shared by program and movie,
// commands raised by the movie, loading and placing the movie, and the
// movie's lack of network access.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <fstream>

#include "common/run_time_error.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/qt_player.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/recording_events.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::RecordingEvents;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;

// A small movie of the test's own that shows two variables, writes one and
// raises a command.
constexpr const char* probeMovie = R"(
import QtQuick
Item {
    property string shownList: vars["_root.mainData.fileString"] === undefined ? "" : vars["_root.mainData.fileString"]
    property string shownProgress: vars["_root.currFPV"] === undefined ? "" : vars["_root.currFPV"]
    function select(index) { vars["_root.currItem"] = String(index) }
    function raise(command, argument) { player.fscommand(command, argument) }
    function raiseAndRead(command) { player.fscommand(command, ""); return shownList }
}
)";

// Each test gets a fresh temporary folder, window and player; members are built in declaration
// order, so the window exists before the player constructed from it.
class PlayerTest : public ::testing::Test {
 protected:
  // The std::ofstream is a temporary destroyed at the end of the statement, so the file is flushed
  // and closed before its path is returned for loading.
  std::string writeMovie(const std::string& name, const std::string& text) {
    const std::string path = folder.file(name);
    std::ofstream(path) << text;
    return path;
  }

  // Writes the probe movie, loads it with 0 as the first argument and hands back the item the
  // window now shows.
  QQuickItem* loadProbe() {
    player.loadMovie(0, writeMovie("Probe.qml", probeMovie));
    return window.movie();
  }

  TemporaryFolder folder;
  MovieWindow window;
  QtPlayer player{window};
  RecordingEvents events;
};

// "_root._root.currFPV" and "_root.currFPV" name one entry, so a value set under the doubled
// prefix reads back under either; a name never set reads as an empty string rather than failing.
TEST_F(PlayerTest, GetReturnsWhatWasSetUnderEitherSpellingOfThePath) {
  player.setVariable("_root._root.currFPV", "42");
  EXPECT_EQ(player.getVariable("_root.currFPV"), "42");
  EXPECT_EQ(player.getVariable("_root._root.currFPV"), "42");
  player.setVariable("_root.mainData.fileString", "/a.wav|/b.mp3");
  EXPECT_EQ(player.getVariable("_root.mainData.fileString"), "/a.wav|/b.mp3");
  EXPECT_EQ(player.getVariable("_root.neverSet"), "");
  // Letter case is part of the name.
  EXPECT_EQ(player.getVariable("_root.CurrFPV"), "");
}

// The probe's properties are bindings over the shared variables, so each setVariable must reach
// them with no event loop turn in between, as the reads straight after it show.
TEST_F(PlayerTest, MovieBindingsFollowEveryValueTheProgramSets) {
  QQuickItem* movie = loadProbe();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->property("shownList").toString(), "");
  // The variable did not exist when the movie bound to it.
  player.setVariable("_root.mainData.fileString", "/music/a.wav");
  EXPECT_EQ(movie->property("shownList").toString(), "/music/a.wav");
  player.setVariable("_root.mainData.fileString", "/music/a.wav|/music/b.mp3");
  EXPECT_EQ(movie->property("shownList").toString(), "/music/a.wav|/music/b.mp3");
  player.setVariable("_root._root.currFPV", "7");
  EXPECT_EQ(movie->property("shownProgress").toString(), "7");
}

// select stores String(index), so invoking it with 2 leaves the text "2", readable by the program
// at once and under either spelling of the path.
TEST_F(PlayerTest, WhatTheMovieWritesIsReadBackAtOnce) {
  QQuickItem* movie = loadProbe();
  QMetaObject::invokeMethod(movie, "select", Q_ARG(QVariant, 2));
  EXPECT_EQ(player.getVariable("_root.currItem"), "2");
  QMetaObject::invokeMethod(movie, "select", Q_ARG(QVariant, 0));
  EXPECT_EQ(player.getVariable("_root._root.currItem"), "0");
}

// The onEach hook runs inside each command, so raiseAndRead returning "/set/by/handler.wav" shows
// the command was handled before fscommand returned; the three commands must arrive in raise order
// with their arguments, and none counts as progress.
TEST_F(PlayerTest, CommandsArriveAsRaisedAndTheirEffectsAreSeenWhenTheCallReturns) {
  QQuickItem* movie = loadProbe();
  player.setEvents(&events);
  events.onEach = [this](const std::string&) {
    player.setVariable("_root.mainData.fileString", "/set/by/handler.wav");
  };
  QMetaObject::invokeMethod(movie, "raise", Q_ARG(QVariant, "StartConversion"),
                            Q_ARG(QVariant, ""));
  QMetaObject::invokeMethod(movie, "raise", Q_ARG(QVariant, "presetupdated"), Q_ARG(QVariant, "4"));
  QVariant seen;
  QMetaObject::invokeMethod(movie, "raiseAndRead", Q_RETURN_ARG(QVariant, seen),
                            Q_ARG(QVariant, "addfile"));
  const std::vector<std::pair<std::string, std::string>> expected{
      {"StartConversion", ""}, {"presetupdated", "4"}, {"addfile", ""}};
  EXPECT_EQ(events.commands, expected);
  EXPECT_EQ(seen.toString(), "/set/by/handler.wav");
  EXPECT_TRUE(events.progress.empty());
}

// Without events set, a command is dropped, not queued: only "addfile", raised after setEvents, is
// recorded.
TEST_F(PlayerTest, CommandsBeforeTheProgramListensGoNowhere) {
  QQuickItem* movie = loadProbe();
  // Raised while the movie builds itself: a late "quit" would end the
  // program the moment it starts listening.
  QMetaObject::invokeMethod(movie, "raise", Q_ARG(QVariant, "quit"), Q_ARG(QVariant, ""));
  player.setEvents(&events);
  QMetaObject::invokeMethod(movie, "raise", Q_ARG(QVariant, "addfile"), Q_ARG(QVariant, ""));
  const std::vector<std::pair<std::string, std::string>> expected{{"addfile", ""}};
  EXPECT_EQ(events.commands, expected);
}

// Placement is given in twips at 15 per pixel: -700 becomes -46.667, -300 becomes -20, 10000
// becomes 666.667 and 7700 becomes 513.333. Setting it before and again after loading checks that
// the latest placement moves the already loaded movie, which sits on the window's stage.
TEST_F(PlayerTest, PlacementInTwipsPlacesTheMovieInPixels) {
  player.setPlacement(0, 0, 10000, 7700);
  QQuickItem* movie = loadProbe();
  player.setPlacement(-700, -300, 10000, 7700);
  EXPECT_NEAR(movie->x(), -46.667, 0.01);
  EXPECT_NEAR(movie->y(), -20.0, 0.01);
  EXPECT_NEAR(movie->width(), 666.667, 0.01);
  EXPECT_NEAR(movie->height(), 513.333, 0.01);
  EXPECT_EQ(movie->parentItem(), &window.stage());
}

// A file that fails to parse, one that does not exist and one whose root is no visual item all
// fail alike: a RunTimeError numbered pathFileAccess whose description contains the path, and no
// movie left in the window.
TEST_F(PlayerTest, AMovieThatDoesNotLoadIsAnErrorNamingTheFile) {
  const std::string broken = writeMovie("Broken.qml", "import QtQuick\nItem { width: }\n");
  const std::string missing = folder.file("Missing.qml");
  const std::string notVisual = writeMovie("Plain.qml", "import QtQml\nQtObject {}\n");
  for (const std::string& path : {broken, missing, notVisual}) {
    try {
      player.loadMovie(0, path);
      ADD_FAILURE() << "loaded " << path;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), error_number::pathFileAccess);
      EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
    }
  }
  EXPECT_EQ(window.movie(), nullptr);
}

// Equal minimum and maximum sizes fix the window at 624 by 517; it has no frame and no maximize
// button.
TEST_F(PlayerTest, TheWindowIsTheConvertersFramelessFixedWindow) {
  const QQuickWindow& shown = window.window();
  EXPECT_EQ(shown.title(), "Tonvale Converter");
  EXPECT_EQ(shown.size(), QSize(624, 517));
  EXPECT_EQ(shown.minimumSize(), shown.maximumSize());
  EXPECT_TRUE(shown.flags().testFlag(Qt::FramelessWindowHint));
  EXPECT_FALSE(shown.flags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(PlayerTest, TheMovieReachesNoNetwork) {
  const std::string path = writeMovie("Net.qml", R"(
import QtQuick
Item {
    Image { objectName: "remote"; source: "http://127.0.0.1:9/picture.png" }
    Image { objectName: "local"; source: "picture.png" }
}
)");
  // A local picture beside the movie loads; the remote one fails at once.
  QImage picture(1, 1, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ASSERT_TRUE(picture.save(QString::fromStdString(folder.file("picture.png"))));
  player.loadMovie(0, path);
  QObject* remote = window.movie()->findChild<QObject*>("remote");
  QObject* local = window.movie()->findChild<QObject*>("local");
  ASSERT_NE(remote, nullptr);
  // These match the Ready and Error values of QtQuick's Image.status.
  constexpr int ready = 1;
  constexpr int error = 3;
  // Waits while the remote image is still null or loading, so the checks below read a settled
  // state; the local image is checked only after this wait.
  ASSERT_TRUE(waitUntil([&] {
    const int status = remote->property("status").toInt();
    return status == ready || status == error;
  }));
  EXPECT_EQ(remote->property("status").toInt(), error);
  EXPECT_EQ(local->property("status").toInt(), ready);
}

}  // namespace
}  // namespace tonvale::desktop
