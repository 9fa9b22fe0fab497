// The desktop services of the Qt host: the open dialog's text both ways, the
// progress bars above the movie, the one-copy lock, and what the window does
// with right-button presses and dropped files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QQuickItem>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <fstream>

#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/movie_window.h"
#include "kestra/desktop/open_dialog_text.h"
#include "kestra/desktop/qt_desktop.h"
#include "kestra/desktop/qt_player.h"
#include "kestra/desktop/window_input_filter.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;

// Pairs of description and patterns separated by "|". Each pattern list ends in ";", and the
// description's pattern list ends in ";)".
constexpr const char* supportedFilter =
    "All Supported files (*.wav;*.mp1;*.mp2;*.mp3;*.mpg;)|*.wav;*.mp1;*.mp2;*.mp3;*.mpg;|";

TEST(OpenDialogText, TheProgramsFilterBecomesOneEntryWithItsFivePatterns) {
  const std::vector<FileFilter> entries = parseDialogFilter(supportedFilter);
  ASSERT_EQ(entries.size(), 1u);
  // shown as a desktop's dialog writes a pattern list, without the ";)"
  EXPECT_EQ(entries[0].description, "All Supported files (*.wav *.mp1 *.mp2 *.mp3 *.mpg)");
  EXPECT_EQ(entries[0].patterns,
            (std::vector<std::string>{"*.wav", "*.mp1", "*.mp2", "*.mp3", "*.mpg"}));
  // Two description and pattern pairs give two entries; an empty string, or a description with no
  // patterns, gives none.
  EXPECT_EQ(parseDialogFilter("Text|*.txt|Audio|*.wav;*.mp3").size(), 2u);
  EXPECT_TRUE(parseDialogFilter("").empty());
  EXPECT_TRUE(parseDialogFilter("Dangling description").empty());
}

TEST(OpenDialogText, ASelectionIsHandedOverAsTheDialogWouldWriteIt) {
  using std::string_literals::operator""s;
  const struct {
    std::vector<std::string> chosen;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"/home/u/Music/a b.wav"}, "/home/u/Music/a b.wav"},
      {{"/m/a.wav", "/m/b.mp3", "/m/c.mp2"}, "/m\0a.wav\0b.mp3\0c.mp2"s},
      {{"/a.wav", "/b.wav"}, "/\0a.wav\0b.wav"s},
  };
  // One file is handed over as its full path. Several become the shared folder, then each name,
  // separated by NULs; the root folder stays "/". The ""s literals keep the embedded NULs.
  for (const auto& c : cases) EXPECT_EQ(selectionToDialogText(c.chosen), c.text);
}

// Members are built in declaration order, so the folder exists before the lock's path, and the
// window, person and lock exist before desktop takes them.
class DesktopTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  MovieWindow window;
  ScriptedPerson person;
  InstanceLock lock{folder.file("kestra.lock")};
  QtDesktop desktop{window, person, "/opt/tonvale", lock};
};

TEST_F(DesktopTest, WithoutAnythingThatOpensWebPagesTheHelpShowsInTheProgramsOwnWindow) {
  const std::string help = folder.file("tonvale.html");
  std::ofstream(help) << "<html><body><h1>Converting files</h1></body></html>";
  // No xdg-mime and no xdg-open: nothing on the desktop opens the page.
  const QByteArray path = qgetenv("PATH");
  // PATH points at the empty temporary folder, so no helper program can be found. It is restored
  // before asserting, so a failure cannot leave PATH changed.
  qputenv("PATH", folder.path().c_str());
  const bool opened = desktop.openDocument(help);
  qputenv("PATH", path);
  ASSERT_TRUE(opened);
  QTextBrowser* shown = nullptr;
  // Finds whichever visible top-level text browser the help opened in.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser && browser->isVisible())
      shown = browser;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("Converting files")));
  const QRect screen = window.window().screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(shown->geometry())) << "the help window is larger than the screen";
  // A missing page reports failure rather than opening an empty window.
  EXPECT_FALSE(desktop.openDocument(folder.file("missing.html"))) << "a missing file is told";
}

TEST_F(DesktopTest, TheOpenDialogOffersTheFilterAndReturnsTheNulSeparatedSelection) {
  person.fileChoices.push_back({"/m/a.wav", "/m/b.mp3"});
  const std::string text =
      desktop.openFileDialog("Open Input Audio or Video File", supportedFilter);
  // The length is given because a plain C string would end at the first NUL.
  EXPECT_EQ(text, std::string("/m\0a.wav\0b.mp3", 14));
  ASSERT_EQ(person.fileDialogs.size(), 1u);
  EXPECT_EQ(person.fileDialogs[0].first, "Open Input Audio or Video File");
  EXPECT_EQ(person.fileDialogs[0].second.at(0).patterns.size(), 5u);
  // No choice is queued for the second dialog, so it counts as cancelled and returns empty.
  EXPECT_EQ(desktop.openFileDialog("again", supportedFilter), "");  // cancelled
}

TEST_F(DesktopTest, TheFolderPickerReturnsThePathAsGivenOrEmptyWhenCancelled) {
  person.folderChoices.push_back("/");
  EXPECT_EQ(desktop.browseForFolder("Output Path", "/home"), "/");
  // Again no queued choice, so the picker is cancelled and returns empty; both calls are still
  // recorded with their title and starting folder.
  EXPECT_EQ(desktop.browseForFolder("Output Path", ""), "");
  ASSERT_EQ(person.folderDialogs.size(), 2u);
  EXPECT_EQ(person.folderDialogs[0],
            std::make_pair(std::string("Output Path"), std::string("/home")));
}

TEST_F(DesktopTest, MessageBoxesGoToThePersonWithTheirTextButtonsIconAndCaption) {
  // The scripted person answers from this queue, and the answer comes back from messageBox
  // unchanged.
  person.answers.push_back(MessageAnswer::yes);
  EXPECT_EQ(desktop.messageBox("This file /a.mp3 exits. Do you want to overwrite it ?",
                               MessageButtons::yesNo, MessageIcon::none, "Tonvale Converter"),
            MessageAnswer::yes);
  ASSERT_EQ(person.messages.size(), 1u);
  EXPECT_EQ(person.messages[0].caption, "Tonvale Converter");
  EXPECT_EQ(person.messages[0].buttons, MessageButtons::yesNo);
}

TEST_F(DesktopTest, TheTwoBarsSitAboveTheMovieAtTheirPlacesHiddenUntilShown) {
  const struct {
    ProgressBar which;
    const char* name;
    QRectF place;
  } bars[] = {{ProgressBar::pro, "Pro", QRectF(200, 147, 283, 11)},
              {ProgressBar::proAll, "ProAll", QRectF(200, 208, 283, 11)}};
  // For each bar: its name, its place on the stage, the stage as its parent, and hidden until
  // shown. The value set comes back as given, and hiding it again works.
  for (const auto& b : bars) {
    HostProgressBar& bar = desktop.progressBars().bar(b.which);
    EXPECT_EQ(bar.objectName(), b.name);
    EXPECT_EQ(QRectF(bar.position(), bar.size()), b.place);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(bar.parentItem(), &window.stage());
    desktop.setProgressVisible(b.which, true);
    desktop.setProgressValue(b.which, 62.5f);
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FLOAT_EQ(bar.value(), 62.5f);
    desktop.setProgressVisible(b.which, false);
    EXPECT_FALSE(bar.isVisible());
  }
}

TEST_F(DesktopTest, OneCopyPerUserHoldsTheLockUntilItReleasesIt) {
  // A second query from the same copy must not count as another copy.
  EXPECT_FALSE(desktop.anotherCopyRunning());
  EXPECT_FALSE(desktop.anotherCopyRunning());  // asking again is no second copy
  // A second lock on the same file sees it held until the first is released.
  InstanceLock second(folder.file("kestra.lock"));
  EXPECT_TRUE(second.heldElsewhere());
  lock.release();
  EXPECT_FALSE(second.heldElsewhere());
}

TEST(InstanceLockPath, LivesInTheUsersRuntimeFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Skipped where XDG_RUNTIME_DIR is unset, since the expected path depends on it.
  if (runtime == nullptr) GTEST_SKIP() << "no runtime folder in this environment";
  EXPECT_EQ(InstanceLock::defaultPath(), std::string(runtime) + "/tonvale-kestra.lock");
}

TEST_F(DesktopTest, ASkinOrSplashThatCannotBeReadIsSkippedSilently) {
  desktop.applySkin(folder.file("absent.skn"), "Main");
  desktop.showSplash(folder.file("absent.spl"));
  // The shape line is malformed, so the skin fails to load.
  std::ofstream(folder.file("bad.skn")) << "[Main]\nshape = 0 0 -5 x\n";
  desktop.applySkin(folder.file("bad.skn"), "Main");
  // A skin that cannot be read leaves no frame, no window mask and no message.
  EXPECT_EQ(desktop.skin().frame(), nullptr);
  EXPECT_TRUE(window.window().mask().isEmpty());
  EXPECT_TRUE(person.messages.empty());
}

// --- input on the window ---------------------------------------------------

constexpr const char* pressCounter = R"(
import QtQuick
Item {
    property int rightPresses: 0
    property int leftPresses: 0
    property int rightReleases: 0
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: function(mouse) { if (mouse.button === Qt.RightButton) ++parent.rightPresses; else ++parent.leftPresses }
        onReleased: function(mouse) { if (mouse.button === Qt.RightButton) ++parent.rightReleases }
    }
}
)";

// Sends the event straight to the window, bypassing the platform. A release carries no held
// buttons; a press holds the pressed one.
void press(QWindow& target, Qt::MouseButton button, QEvent::Type type) {
  const QPointF at(300, 300);
  QMouseEvent event(type, at, target.mapToGlobal(at), button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &event);
}

TEST_F(DesktopTest, ARightButtonPressNeverReachesTheMovieWhileOtherInputDoes) {
  std::ofstream(folder.file("Counter.qml")) << pressCounter;
  QtPlayer player(window);
  player.loadMovie(0, folder.file("Counter.qml"));
  // No drop callback is needed here, only the input filtering.
  WindowInputFilter filter(nullptr);
  window.window().installEventFilter(&filter);
  window.show();
  QQuickItem* movie = window.movie();

  press(window.window(), Qt::RightButton, QEvent::MouseButtonPress);
  press(window.window(), Qt::RightButton, QEvent::MouseButtonRelease);
  press(window.window(), Qt::LeftButton, QEvent::MouseButtonPress);
  press(window.window(), Qt::LeftButton, QEvent::MouseButtonRelease);

  // The right press is swallowed by the filter; the left one reaches the movie. Right releases are
  // not checked.
  EXPECT_EQ(movie->property("rightPresses").toInt(), 0);
  EXPECT_EQ(movie->property("leftPresses").toInt(), 1);

  window.window().removeEventFilter(&filter);
}

TEST_F(DesktopTest, FilesDroppedAnywhereOnTheWindowReachTheProgramAsLocalPaths) {
  std::vector<std::vector<std::string>> drops;
  WindowInputFilter filter([&](const std::vector<std::string>& paths) { drops.push_back(paths); });
  window.window().installEventFilter(&filter);

  QMimeData data;
  // The https URL is dropped, and the local paths keep their space and upper-case extension.
  data.setUrls({QUrl::fromLocalFile("/music/a.wav"), QUrl("https://example.org/b.mp3"),
                QUrl::fromLocalFile("/music/c d.MP3")});
  QDragEnterEvent enter(QPoint(10, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window.window(), &enter);
  // The drag must be accepted on entry, or no drop follows.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window.window(), &drop);

  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0], (std::vector<std::string>{"/music/a.wav", "/music/c d.MP3"}));
  window.window().removeEventFilter(&filter);
}

}  // namespace
}  // namespace tonvale::desktop
