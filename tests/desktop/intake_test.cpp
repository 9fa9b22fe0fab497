// Files entering the window's list through the real host and movie: the
// command line of a first start, relative to the program's folder, with a
// folder among the paths; and a drop, whose left-out files the movie shows
// in a note that needs no click.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;
using Paths = std::vector<std::string>;

// Makes the parent folders and then an empty file, because the temporary stream opens and closes
// at once; the tests below list and skip these files while they are still empty.
void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream{path};
}

// person is declared before program, so it is built first and already exists when the program's
// constructor is handed it. Its registry and lock sit in the test's own folder, so no two tests
// share either one.
struct Window {
  Window(const TemporaryFolder& folder, const Paths& commandLine)
      : program(person, TONVALE_MOVIE_FOLDER, folder.file("registry.reg"),
                folder.file("kestra.lock")) {
    program.start(commandLine);
  }
  // Builds a new driver on each call; it holds only references to the window and movie, which live
  // as long as program.
  [[nodiscard]] MovieDriver movie() {
    return MovieDriver(program.window().window(), *program.window().movie());
  }
  [[nodiscard]] Paths listed() {
    const FileList& list = program.program().window().fileList();
    Paths paths;
    // The list counts from 1, so the loop runs up to and including count().
    for (std::size_t i = 1; i <= list.count(); ++i) paths.push_back(list.at(i));
    return paths;
  }
  [[nodiscard]] std::string note() {
    // Gives an empty string while the note is hidden: the driver then returns a null QVariant,
    // which converts to an empty QString.
    return movie().property("skippedNoteText", "text").toString().toStdString();
  }

  ScriptedPerson person;
  DesktopProgram program;
};

TEST(Intake, TheCommandLineTakesAFolderRelativeToWhereTheProgramStarted) {
  TemporaryFolder folder;
  for (const char* name :
       {"music/album/b.MP3", "music/album/a.wav", "music/album/booklet.pdf", "music/odd.xyz"})
    touch(folder.file(name));
  const std::filesystem::path before = std::filesystem::current_path();
  // The constructor calls start(), so the relative arguments are resolved here, against music; the
  // old folder is put back only after that.
  std::filesystem::current_path(folder.file("music"));
  // The folder "album" expands to its audio in name order, so a.wav comes before b.MP3 and
  // booklet.pdf counts as the one skipped file. "album/a.wav" names a file that is already listed,
  // so it is not added again. odd.xyz is named directly, so it stays in the list.
  Window window(folder, {"album", "odd.xyz", "album/a.wav"});
  std::filesystem::current_path(before);

  // The named odd file stays: its conversion will say what is wrong with it.
  EXPECT_EQ(window.listed(),
            (Paths{folder.file("music/album/a.wav"), folder.file("music/album/b.MP3"),
                   folder.file("music/odd.xyz")}));
  // The movie's variable holds the same absolute paths in list order, joined by '|'.
  EXPECT_EQ(window.program.player().getVariable("_root.mainData.fileString"),
            folder.file("music/album/a.wav") + "|" + folder.file("music/album/b.MP3") + "|" +
                folder.file("music/odd.xyz"));
  // The note only appears after a frame is drawn, so the test waits for it instead of checking
  // once.
  ASSERT_TRUE(waitUntil([&] { return window.movie().item("skippedNoteText") != nullptr; }));
  EXPECT_EQ(window.note(), "1 file skipped: not audio that Tonvale Converter reads");
  EXPECT_TRUE(window.person.messages.empty()) << "a note, not a box to close";
}

TEST(Intake, ADropTellsOnceHowManyFilesItLeftOutAndTheNoteGoesOnAClick) {
  TemporaryFolder folder;
  for (const char* name : {"in/a.wav", "in/sleeve.png", "in/deep/b.mp1", "in/deep/lyrics.txt"})
    touch(folder.file(name));
  Window window(folder, {});
  MovieDriver movie = window.movie();
  EXPECT_EQ(movie.item("skippedNote"), nullptr) << "nothing to tell yet";

  QMimeData data;
  // The folder gives a.wav and deep/b.mp1. sleeve.png, lyrics.txt and readme.md, which lies
  // outside the folder, make up the three that are skipped.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.file("in"))),
                QUrl::fromLocalFile("/m/readme.md")});
  QQuickWindow& quickWindow = window.program.window().window();
  // The enter event is sent before the drop, as a real drag would send it.
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&quickWindow, &enter);
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&quickWindow, &drop);

  EXPECT_EQ(window.listed(), (Paths{folder.file("in/a.wav"), folder.file("in/deep/b.mp1")}));
  ASSERT_TRUE(waitUntil([&] { return movie.item("skippedNoteText") != nullptr; }));
  EXPECT_EQ(window.note(), "3 files skipped: not audio that Tonvale Converter reads");
  EXPECT_TRUE(window.person.messages.empty());

  ASSERT_TRUE(movie.click("skippedNote"));
  EXPECT_TRUE(waitUntil([&] { return movie.item("skippedNote") == nullptr; }));
  // The movie emptied the variable, so the same note of a later drop shows.
  QCoreApplication::sendEvent(&quickWindow, &drop);
  EXPECT_TRUE(waitUntil([&] { return movie.item("skippedNoteText") != nullptr; }));
}

}  // namespace
}  // namespace tonvale::desktop
