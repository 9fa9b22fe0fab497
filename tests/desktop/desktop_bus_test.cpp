// What the desktop hears of a batch, on a private D-Bus bus with small
// stand-ins for the notification server, the file manager, the login
// manager, the desktop portal and a dock: the real program converts real
// files meanwhile.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "kestra/desktop/desktop_program.h"
#include "tests/desktop/fake_desktop_services.h"
#include "tests/desktop/movie_driver.h"
#include "tests/desktop/qt_wait.h"
#include "tests/desktop/scripted_person.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/private_bus.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

using tonvale::testing::FakeFileManager;
using tonvale::testing::FakeInhibitPortal;
using tonvale::testing::FakeLoginManager;
using tonvale::testing::FakeNotificationServer;
using tonvale::testing::LauncherListener;
using tonvale::testing::MovieDriver;
using tonvale::testing::ScriptedPerson;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::UrlRecorder;
using tonvale::testing::waitUntil;
using tonvale::testing::writeToneWav;

// The id serves as the program's desktop file name in SetUp, and the notice's icon and
// desktop-entry hint must equal it; the dock test expects it again inside the launcher URI.
const QString desktopId = QStringLiteral("org.tonvale.Converter");

// The stand-ins, on a connection of their own; each service is there only
// when the test offers it.
class DesktopStandIns {
 public:
  DesktopStandIns()
      : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                  QStringLiteral("stand-ins %1").arg(++made))) {
    // Subscribes the launcher listener to Update signals from any sender and path on the dock's
    // interface, so dock updates are recorded even when no service is offered.
    connection_.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                        QStringLiteral("Update"), &launcher, SLOT(update(QString, QVariantMap)));
  }
  // Offered names are released first, then all four object paths whatever was offered, and the
  // connection is dropped last.
  ~DesktopStandIns() {
    for (const QString& name : offered_) connection_.unregisterService(name);
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
    connection_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    // Dropping the numbered connection by name leaves none of the offered names owned once the
    // test ends.
    QDBusConnection::disconnectFromBus(connection_.name());
  }

  void offerNotifications() {
    offer(QStringLiteral("org.freedesktop.Notifications"),
          QStringLiteral("/org/freedesktop/Notifications"), notifications);
  }
  void offerFileManager() {
    offer(QStringLiteral("org.freedesktop.FileManager1"),
          QStringLiteral("/org/freedesktop/FileManager1"), fileManager);
  }
  void offerLoginManager() {
    offer(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
          login);
  }

  void offerPortal() {
    portal.connection = &connection_;
    offer(QStringLiteral("org.freedesktop.portal.Desktop"),
          QStringLiteral("/org/freedesktop/portal/desktop"), portal);
  }

  // The notification server tells that the user chose an action.
  void invokeAction(uint id, const QString& action) { actionFrom(connection_, id, action); }
  // Static so that any connection can send the signal: the stranger test sends it from a
  // connection that does not own the notification name. The arguments go in as the notice id, then
  // the action key.
  static void actionFrom(QDBusConnection& sender, uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    signal << id << action;
    // A signal with no destination, so every connection subscribed to ActionInvoked on that path
    // receives it.
    sender.send(signal);
  }

  FakeNotificationServer notifications;
  FakeFileManager fileManager;
  FakeLoginManager login;
  FakeInhibitPortal portal;
  LauncherListener launcher;

 private:
  void offer(const QString& name, const QString& path, QObject& object) {
    ASSERT_TRUE(connection_.registerObject(path, &object, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection_.registerService(name)) << name.toStdString();
    offered_ << name;
  }

  // Shared across every instance in the process, so each connection name is new.
  static inline int made = 0;
  QDBusConnection connection_;
  QStringList offered_;
};

// Builds the real program around a scripted person, the movie folder, and a registry and lock file
// kept inside the test's folder, then starts it on the given files.
struct Converter {
  Converter(const TemporaryFolder& folder, const std::vector<std::string>& files)
      : program(person, TONVALE_MOVIE_FOLDER, folder.file("registry.reg"),
                folder.file("kestra.lock")) {
    // The title is recorded only from changes made after start returns.
    program.start(files);
    QObject::connect(&program.window().window(), &QWindow::windowTitleChanged,
                     [this](const QString& title) { titles << title; });
  }

  // Convert loops and the sampling timers of the lock tests poll this flag.
  [[nodiscard]] bool idle() { return program.program().window().batchState().isIdle; }
  // Sends the same "startconversion" command the movie would send, then waits up to 60 seconds for
  // the batch to go idle. The lock tests' zero-interval timers fire during this wait.
  void convertAll() {
    program.window().commands().fscommand(QStringLiteral("startconversion"));
    ASSERT_TRUE(waitUntil([&] { return idle(); }, 60000));
  }
  [[nodiscard]] QWindow& window() { return program.window().window(); }
  // A new driver on each call, bound to the window and the movie item it holds at that moment.
  [[nodiscard]] MovieDriver movie() {
    return MovieDriver(program.window().window(), *program.window().movie());
  }
  // Converts the list from the Convert button and waits for the report.
  void convertFromTheWindow() {
    // Waits up to 60 seconds for the report's OK button to appear.
    ASSERT_TRUE(movie().click("convertButton"));
    ASSERT_TRUE(waitUntil([&] { return movie().item("doneOkButton") != nullptr; }, 60000));
  }

  ScriptedPerson person;
  DesktopProgram program;
  QStringList titles;
};

// Another window takes the focus: the user turned to other work.
class OtherWork {
 public:
  // Shows a small window and asks for it to be activated, so the program's window stops being the
  // active one; notices are expected only then.
  OtherWork() {
    window_.resize(200, 100);
    window_.show();
    window_.requestActivate();
  }
  // Uses waitUntil's default timeout.
  [[nodiscard]] bool focused() {
    return waitUntil([&] { return window_.isActive(); });
  }

 private:
  QWindow window_;
};

class DesktopBus : public ::testing::Test {
 protected:
  // Fails the test at once when no private bus daemon is running, so no test talks to the user's
  // real session. Setting the desktop file name makes the program identify itself by desktopId;
  // TearDown clears it.
  void SetUp() override {
    const auto* bus = tonvale::testing::PrivateBus::current();
    ASSERT_TRUE(bus != nullptr && !bus->address().empty()) << "no dbus-daemon for a private bus";
    QGuiApplication::setDesktopFileName(desktopId);
  }
  void TearDown() override { QGuiApplication::setDesktopFileName(QString()); }

  // The length scales with seconds at 44100 per second, so the six-second files get 264600.
  std::string tone(const char* name, int seconds = 1) {
    const std::string path = folder.file(name);
    writeToneWav(path, 44100, 2, 44100LL * seconds);
    return path;
  }
  // Starts with "RIFF" and holds nothing else of a WAV file, so converting it fails; the outcome
  // tests count it as the one failed file.
  std::string garbage(const char* name) {
    const std::string path = folder.file(name);
    std::ofstream(path) << "RIFF, but nothing of a WAV file after it";
    return path;
  }
  // The file URL Qt builds for a name in the folder, compared with what the file manager was asked
  // to select.
  QString uriOf(const char* name) {
    return QUrl::fromLocalFile(QString::fromStdString(folder.file(name))).toString();
  }

  TemporaryFolder folder;
};

// --- the notification at the end -----------------------------------------

struct EndCase {
  const char* label;
  bool withFailure;
  const char* summary;
  // The notice's urgency hint: 1 is normal and 2 critical in the notification standard. The
  // failing case expects the higher one.
  int urgency;
};
// Gives gtest the label instead of a byte dump of the struct.
void PrintTo(const EndCase& endCase, std::ostream* out) {
  *out << endCase.label;
}

class NotificationAtTheEnd : public DesktopBus, public ::testing::WithParamInterface<EndCase> {};

TEST_P(NotificationAtTheEnd, TellsTheOutcomeAndShowsTheFilesOnItsAction) {
  DesktopStandIns desktop;
  desktop.offerNotifications();
  desktop.offerFileManager();
  std::vector<std::string> files{tone("first.wav"), tone("second.wav")};
  // The third file fails, which makes the summary "2 converted, 1 failed" with urgency 2.
  if (GetParam().withFailure) files.push_back(garbage("broken.wav"));
  Converter converter(folder, files);
  OtherWork work;
  // The notice is sent only while another window is active; see the active-window test.
  ASSERT_TRUE(work.focused());

  converter.convertAll();
  ASSERT_TRUE(waitUntil([&] { return !desktop.notifications.notices.empty(); }));
  const auto& notice = desktop.notifications.notices.front();
  EXPECT_EQ(notice.summary.toStdString(), GetParam().summary);
  EXPECT_EQ(notice.appName, "Tonvale Converter");
  EXPECT_EQ(notice.icon, desktopId);
  EXPECT_EQ(notice.hints.value("urgency").toInt(), GetParam().urgency);
  EXPECT_EQ(notice.hints.value("desktop-entry").toString(), desktopId);
  // Key and label alternate in the list, as the notification interface requires: one action,
  // "show-files".
  EXPECT_EQ(notice.actions, (QStringList{"show-files", "Show files"}));

  // "Show files": the file manager selects the converted files, and only
  // those.
  desktop.invokeAction(41, QStringLiteral("show-files"));
  // The action above carries id 41, the id the stranger test calls the notice's right one. Only
  // converted outputs are listed, so the failed file does not appear.
  ASSERT_TRUE(waitUntil([&] { return !desktop.fileManager.shown.empty(); }));
  EXPECT_EQ(desktop.fileManager.shown.front(),
            (QStringList{uriOf("first.mp3"), uriOf("second.mp3")}));
  // Acting on the notice does not send a second one.
  EXPECT_EQ(desktop.notifications.notices.size(), 1u);
}

// The label becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Outcomes, NotificationAtTheEnd,
                         ::testing::Values(EndCase{"AllConverted", false, "2 converted", 1},
                                           EndCase{"OneFailed", true, "2 converted, 1 failed", 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DesktopBus, NoNotificationWhileTheWindowIsTheActiveOne) {
  DesktopStandIns desktop;
  desktop.offerNotifications();
  Converter converter(folder, {tone("only.wav")});
  // The program's window is made the active one, which must suppress the notice.
  converter.window().requestActivate();
  ASSERT_TRUE(waitUntil([&] { return converter.window().isActive(); }));

  converter.convertAll();
  // A notice would be on the bus by the time a round trip has come back.
  QDBusMessage ping = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"));
  QDBusPendingCall answer = QDBusConnection::sessionBus().asyncCall(ping);
  ASSERT_TRUE(waitUntil([&] { return answer.isFinished(); }));
  EXPECT_TRUE(desktop.notifications.notices.empty());
  // The batch still converted although nothing was announced.
  EXPECT_TRUE(std::filesystem::exists(folder.file("only.mp3")));
}

TEST_F(DesktopBus, WithoutAnyDesktopServiceTheBatchRunsAndNothingComplains) {
  // Nothing is offered, so every notification, file manager and login call the program makes finds
  // no owner on the bus.
  DesktopStandIns desktop;  // listens for the dock's signal only
  Converter converter(folder, {tone("alone.wav")});
  OtherWork work;
  ASSERT_TRUE(work.focused());
  converter.convertAll();
  // The predicate never holds, so this just waits 300 ms for failed calls to come back; the result
  // is discarded on purpose.
  waitUntil([] { return false; }, 300);
  EXPECT_TRUE(std::filesystem::exists(folder.file("alone.mp3")));
  // A missing desktop service raises no message box.
  EXPECT_TRUE(converter.person.messages.empty());
  // The lock is not left held when the login manager is missing.
  EXPECT_FALSE(converter.program.batchFeedback().sleepInhibitor().held());
}

TEST_F(DesktopBus, ShowFilesOpensTheFolderWhereNoFileManagerOffersToSelect) {
  DesktopStandIns desktop;
  desktop.offerNotifications();
  UrlRecorder opened;
  // Routes file URLs opened through QDesktopServices to the recorder's open slot instead of the
  // real desktop.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
  Converter converter(folder, {tone("one.wav")});
  OtherWork work;
  ASSERT_TRUE(work.focused());
  converter.convertAll();
  ASSERT_TRUE(waitUntil([&] { return !desktop.notifications.notices.empty(); }));

  desktop.invokeAction(41, QStringLiteral("show-files"));
  const bool wasOpened = waitUntil([&] { return !opened.opened.empty(); });
  // Removed before the assertion, because a failing ASSERT returns at once and would leave the
  // handler installed for later tests.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_TRUE(wasOpened);
  // The folder holding the output is opened, not the file itself.
  EXPECT_EQ(opened.opened.front(),
            QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
}

TEST_F(DesktopBus, AnActionSignalFromAnyoneButTheNotificationServerIsIgnored) {
  DesktopStandIns desktop;
  desktop.offerNotifications();
  desktop.offerFileManager();
  Converter converter(folder, {tone("mine.wav")});
  OtherWork work;
  ASSERT_TRUE(work.focused());
  converter.convertAll();
  ASSERT_TRUE(waitUntil([&] { return !desktop.notifications.notices.empty(); }));

  // Another program on the bus sends the very signal with the right id.
  QDBusConnection stranger =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
  // This connection does not own the notification name, so the program must reject its signal even
  // though the id and key match.
  DesktopStandIns::actionFrom(stranger, 41, QStringLiteral("show-files"));
  // Then the server itself, with another notice's id: still nothing.
  desktop.invokeAction(7, QStringLiteral("show-files"));
  // A fixed 300 ms for both signals to arrive and be dropped; the result is discarded.
  waitUntil([] { return false; }, 300);
  // Disconnected before the expectation, so a failure still frees the named connection.
  QDBusConnection::disconnectFromBus(stranger.name());
  EXPECT_TRUE(desktop.fileManager.shown.empty());
}

// --- the dock entry and the title -------------------------------------------

TEST_F(DesktopBus, TheDockAndTheTitleFollowTheBatchAndAreClearedAtItsEnd) {
  // It follows each step of one file at a time; files side by side have
  // tests of their own.
  const tonvale::testing::ParallelismScope oneWorker{{1, 384, {}}};
  // No service is offered; the dock signals are caught by the listener the constructor subscribed.
  DesktopStandIns desktop;
  Converter converter(folder, {tone("a.wav", 2), tone("b.wav", 2)});
  converter.convertAll();
  // The batch is over for the dock once its last update hides the progress.
  ASSERT_TRUE(waitUntil([&] {
    return !desktop.launcher.updates.empty() &&
           !desktop.launcher.updates.back().properties.value("progress-visible").toBool();
  }));

  const auto& updates = desktop.launcher.updates;
  // At least one update per step of the two files, plus the clearing one.
  ASSERT_GE(updates.size(), 4u);
  double last = 0;
  bool sawOneLeft = false;
  // Every update but the last must show progress and count. Progress never falls, and the count of
  // files left is 2 until the first file finishes, then 1.
  for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
    const QVariantMap& shown = updates[i].properties;
    EXPECT_EQ(updates[i].appUri, "application://org.tonvale.Converter.desktop");
    EXPECT_TRUE(shown.value("progress-visible").toBool());
    EXPECT_TRUE(shown.value("count-visible").toBool());
    const double progress = shown.value("progress").toDouble();
    EXPECT_GE(progress, last) << "update " << i;
    last = progress;
    const qint64 left = shown.value("count").toLongLong();
    EXPECT_TRUE(left == 1 || left == 2) << left;
    if (left == 1) sawOneLeft = true;
  }
  EXPECT_EQ(updates.front().properties.value("count").toLongLong(), 2);
  // Over one half means updates came during the second of two equal files.
  EXPECT_GT(last, 0.5);
  EXPECT_TRUE(sawOneLeft);
  // The final update hides the count as well as the progress.
  EXPECT_FALSE(updates.back().properties.value("count-visible").toBool());

  // The title counted up through the batch and is the program's own again.
  ASSERT_GE(converter.titles.size(), 3);
  // The percentage prefix starts at 0% and passes 50% once the first of two equal files is done;
  // e.g. with both files two seconds long, one finished gives "50% - ".
  EXPECT_EQ(converter.titles.front(), "0% - Tonvale Converter");
  EXPECT_TRUE(converter.titles.contains("50% - Tonvale Converter"))
      << converter.titles.join(" / ").toStdString();
  EXPECT_EQ(converter.titles.back(), "Tonvale Converter");
  EXPECT_EQ(converter.window().title(), "Tonvale Converter");
}

// --- no idle suspend mid-batch ------------------------------------------------

TEST_F(DesktopBus, SleepIsInhibitedWhileTheBatchRunsAndReleasedAtItsEnd) {
  DesktopStandIns desktop;
  desktop.offerLoginManager();
  Converter converter(folder, {tone("long.wav", 6)});
  bool heldMidBatch = false;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (desktop.login.requests.empty() || converter.idle()) return;
    heldMidBatch = heldMidBatch || (converter.program.batchFeedback().sleepInhibitor().held() &&
                                    !desktop.login.released(desktop.login.requests.front()));
  });
  sampler.start(0);
  converter.convertAll();
  sampler.stop();

  // Exactly one request for the whole batch, not one per file.
  ASSERT_EQ(desktop.login.requests.size(), 1u);
  const auto& request = desktop.login.requests.front();
  // The login manager's inhibit arguments: the kinds being blocked, the program's name, a
  // non-empty reason, and the mode.
  EXPECT_EQ(request.what, "sleep:idle");
  EXPECT_EQ(request.who, "Tonvale Converter");
  EXPECT_EQ(request.mode, "block");
  EXPECT_FALSE(request.why.isEmpty());
  EXPECT_TRUE(heldMidBatch);
  EXPECT_TRUE(desktop.login.released(request));
  EXPECT_FALSE(converter.program.batchFeedback().sleepInhibitor().held());
}

TEST_F(DesktopBus, ACancelReleasesTheLockAndClearsTheDockAndTheTitle) {
  // It follows each step of one file at a time; files side by side have
  // tests of their own.
  const tonvale::testing::ParallelismScope oneWorker{{1, 384, {}}};
  DesktopStandIns desktop;
  desktop.offerLoginManager();
  // The 30-second first file ensures the cancel lands while it is still converting; the second
  // file must then never be converted.
  Converter converter(folder, {tone("long.wav", 30), tone("next.wav")});
  bool cancelled = false;
  QTimer canceller;
  // Waits until the lock is held and at least two dock updates have arrived, so the cancel comes
  // after progress has shown. The flag makes it fire only once.
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    if (cancelled || !converter.program.batchFeedback().sleepInhibitor().held()) return;
    if (desktop.launcher.updates.size() < 2) return;
    cancelled = true;
    converter.program.window().commands().fscommand(QStringLiteral("cancel"));
  });
  canceller.start(0);
  converter.convertAll();
  canceller.stop();

  ASSERT_TRUE(cancelled);
  ASSERT_EQ(desktop.login.requests.size(), 1u);
  // Released once the cancelled job has let go of its file.
  EXPECT_TRUE(waitUntil([&] { return desktop.login.released(desktop.login.requests.front()); }));
  // The dock's last update hides the progress once the cancel is complete.
  ASSERT_TRUE(waitUntil([&] {
    return !desktop.launcher.updates.back().properties.value("progress-visible").toBool();
  }));
  EXPECT_EQ(converter.window().title(), "Tonvale Converter");
  EXPECT_FALSE(std::filesystem::exists(folder.file("next.mp3")));
}

// --- "Show in folder" --------------------------------------------------------

// A file URI as a file manager expects it: every byte outside the unreserved
// ones percent-encoded, the name's UTF-8 included.
QString encodedUri(const std::string& folder, const char* name) {
  // Only the folder is encoded here, keeping "/"; the name comes already encoded. E.g. "100%
  // pure.mp3" is passed as "100%25%20pure.mp3": % becomes %25 and the space %20.
  return QStringLiteral("file://") +
         QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(folder), "/")) +
         QStringLiteral("/") + QString::fromLatin1(name);
}

TEST_F(DesktopBus, ShowInFolderSelectsARowsOutputOrTheBatchsInTheFileManager) {
  DesktopStandIns desktop;
  desktop.offerFileManager();
  const std::string folderPath = folder.path().string();
  Converter converter(
      folder, {tone("Caf\xc3\xa9 del Mar.wav"), garbage("broken.wav"), tone("100% pure.wav")});
  converter.convertFromTheWindow();
  const QString cafe = encodedUri(folderPath, "Caf%C3%A9%20del%20Mar.mp3");
  const QString pure = encodedUri(folderPath, "100%25%20pure.mp3");

  // The row's own button, once the row is selected.
  ASSERT_TRUE(converter.movie().click("fileRow0", 0.2));
  ASSERT_TRUE(converter.movie().click("showInFolderButton0"));
  ASSERT_TRUE(waitUntil([&] { return desktop.fileManager.shown.size() == 1; }));
  // A row's button selects only that row's output.
  EXPECT_EQ(desktop.fileManager.shown[0], QStringList{cafe});

  // A failed row offers nothing to show, not even to the key.
  ASSERT_TRUE(converter.movie().click("fileRow1", 0.2));
  // The failed row gets no button; the key pressed next must also do nothing, which the count of 2
  // after the next key confirms.
  EXPECT_EQ(converter.movie().item("showInFolderButton1"), nullptr);
  QTest::keyClick(&converter.window(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);

  // The key on the selected row.
  ASSERT_TRUE(converter.movie().click("fileRow2", 0.2));
  QTest::keyClick(&converter.window(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(waitUntil([&] { return desktop.fileManager.shown.size() == 2; }));
  // Had the failed row's key shown anything, this second entry would not be the third row's
  // output.
  EXPECT_EQ(desktop.fileManager.shown[1], QStringList{pure}) << "nothing for the failed row";

  // The report's "Show files": the batch's outputs together.
  ASSERT_TRUE(converter.movie().click("showFilesButton"));
  ASSERT_TRUE(waitUntil([&] { return desktop.fileManager.shown.size() == 3; }));
  // The report lists the batch's outputs in row order, skipping the failed file.
  EXPECT_EQ(desktop.fileManager.shown[2], (QStringList{cafe, pure}));
  // The only message is the one about the failed file; showing files raises none.
  EXPECT_TRUE(converter.person.messages.size() == 1) << "the failure's message only";
}

TEST_F(DesktopBus, ShowInFolderOpensTheFolderWhereNoFileManagerOffersToSelect) {
  DesktopStandIns desktop;  // no file manager on the bus
  UrlRecorder opened;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
  Converter converter(folder, {tone("one.wav")});
  converter.convertFromTheWindow();
  const bool clicked = converter.movie().click("showFilesButton");
  // The click's result is folded in so the handler is always removed before asserting.
  const bool wasOpened = clicked && waitUntil([&] { return !opened.opened.empty(); });
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_TRUE(wasOpened);
  // A single folder open, even when the batch has one output.
  EXPECT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened.front(), QUrl::fromLocalFile(QString::fromStdString(folder.path())));
  EXPECT_TRUE(converter.person.messages.empty());
}

// --- the desktop portal where no login manager answers ---------------------------

struct LockCase {
  const char* label;
  bool loginManager;
  std::size_t loginRequests;
  std::size_t portalRequests;
};
void PrintTo(const LockCase& lockCase, std::ostream* out) {
  *out << lockCase.label;
}

class SleepLockSource : public DesktopBus, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SleepLockSource, TheLockIsHeldWhileTheBatchRunsAndReleasedAtItsEnd) {
  DesktopStandIns desktop;
  // The portal is always offered. With the login manager also present, the portal gets no request,
  // so the login manager is tried first.
  if (GetParam().loginManager) desktop.offerLoginManager();
  desktop.offerPortal();
  Converter converter(folder, {tone("long.wav", 6)});
  bool heldMidBatch = false;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    // Samples the lock on every pass of the event loop while the batch is not idle.
    if (converter.idle()) return;
    heldMidBatch = heldMidBatch || converter.program.batchFeedback().sleepInhibitor().held();
  });
  sampler.start(0);
  converter.convertAll();
  sampler.stop();

  EXPECT_TRUE(heldMidBatch);
  EXPECT_FALSE(converter.program.batchFeedback().sleepInhibitor().held());
  ASSERT_EQ(desktop.login.requests.size(), GetParam().loginRequests);
  ASSERT_EQ(desktop.portal.requests.size(), GetParam().portalRequests);
  if (GetParam().loginRequests == 1) {
    EXPECT_TRUE(desktop.login.released(desktop.login.requests.front()));
  }
  if (GetParam().portalRequests == 1) {
    const auto& request = desktop.portal.requests.front();
    // The portal request names no window.
    EXPECT_EQ(request.flags, 4u | 8u) << "suspend and idle";
    EXPECT_EQ(request.window, "");
    EXPECT_FALSE(request.options.value("reason").toString().isEmpty());
    // Released on the portal side when the request's object is closed after the batch.
    EXPECT_TRUE(waitUntil([&] { return request.object->closed; }));
  }
}

INSTANTIATE_TEST_SUITE_P(Services, SleepLockSource,
                         ::testing::Values(LockCase{"LoginManagerFirst", true, 1, 0},
                                           LockCase{"PortalWithoutLoginManager", false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- the lock goes with the process ------------------------------------------------

struct ProcessEnd {
  const char* label;
  int signal;
};
void PrintTo(const ProcessEnd& end, std::ostream* out) {
  *out << end.label;
}

class SleepLockAndTheProcess : public DesktopBus,
                               public ::testing::WithParamInterface<ProcessEnd> {};

// The converter runs as a process of its own; the login manager's stand-in
// stays here and sees the lock go once that process has ended.
TEST_P(SleepLockAndTheProcess, TheLockIsReleasedWhenTheProcessIsEndedMidBatch) {
  DesktopStandIns desktop;
  desktop.offerLoginManager();
  QProcess child;
  // TONVALE_BATCH_CHILD is the helper program, given the test folder and a 60-second tone so the
  // batch outlasts the signal.
  child.start(QStringLiteral(TONVALE_BATCH_CHILD), {QString::fromStdString(folder.path().string()),
                                                    QString::fromStdString(tone("long.wav", 60))});
  QByteArray told;
  // Collects the child's stderr until it reports "held" or exits, for up to 60 seconds.
  ASSERT_TRUE(waitUntil(
      [&] {
        told += child.readAllStandardError();
        return told.contains("held\n") || child.state() == QProcess::NotRunning;
      },
      60000));
  ASSERT_TRUE(told.contains("held\n")) << told.toStdString();
  ASSERT_EQ(desktop.login.requests.size(), 1u);
  const auto& request = desktop.login.requests.front();
  ASSERT_FALSE(desktop.login.released(request)) << "held while the batch runs";

  // SIGKILL gives the child no chance to run any code of its own, so in that case the release seen
  // below cannot come from the child's cleanup.
  ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), GetParam().signal), 0);
  ASSERT_TRUE(waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
  EXPECT_TRUE(waitUntil([&] { return desktop.login.released(request); }));
}

INSTANTIATE_TEST_SUITE_P(Ends, SleepLockAndTheProcess,
                         ::testing::Values(ProcessEnd{"Terminated", SIGTERM},
                                           ProcessEnd{"Killed", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tonvale::desktop
