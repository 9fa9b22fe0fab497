// The hand-off stays between the processes of one user: the lock and the
// socket live in a folder only the user can enter, each side of a
// connection checks who is at the other end, and a connection can send no
// more than one message of bounded size. Another local user is played by
// "nobody" (the tests that need to become it run as root only); the
// running window is the real program, or a hand-off in this process.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kestra/desktop/handoff_message.h"
#include "kestra/desktop/instance_lock.h"
#include "kestra/desktop/local_socket_handoff.h"
#include "kestra/desktop/private_runtime_folder.h"
#include "tests/desktop/qt_wait.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::desktop {
namespace {

namespace fs = std::filesystem;
using tonvale::testing::ScopedVariable;
using tonvale::testing::TemporaryFolder;
using tonvale::testing::waitUntil;
using Paths = std::vector<std::string>;

struct OtherUser {
  uid_t uid;
  gid_t gid;
};

// "nobody", when this process may become another user.
std::optional<OtherUser> otherUser() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr || entry->pw_uid == 0) return std::nullopt;
  return OtherUser{entry->pw_uid, entry->pw_gid};
}

// In a child process: becomes `user` for good, or ends.
void becomeInChild(const OtherUser& user) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0 ||
      ::geteuid() != user.uid)
    ::_exit(90);
}

void openToEveryone(const std::string& path) {
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0) << path;
}

// Runs `child` in a forked process (only system calls there: this process
// runs Qt's threads) while this one's event loop runs; its exit status.
int runInChild(const std::function<int()>& child, int boundMilliseconds = 20000) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  const bool ended =
      waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, boundMilliseconds);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

int connectTo(const sockaddr_un& address) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return -1;
  return fd;
}

// Reads until the other end closes, or for at most `milliseconds`.
std::string readUntilClosed(int fd, int milliseconds) {
  std::string got;
  pollfd waiting{fd, POLLIN, 0};
  char buffer[256];
  while (::poll(&waiting, 1, milliseconds) == 1) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// The open window's side of the hand-off in this process, with its socket
// in `folder`; it keeps what it is handed.
struct ListeningCopy {
  explicit ListeningCopy(const TemporaryFolder& folder)
      : lock(folder.file("tonvale-kestra.lock")),
        handoff(lock, folder.file("tonvale-kestra.socket"), {}) {
    EXPECT_FALSE(lock.heldElsewhere());
    handoff.receive([this](const Paths& paths) { received.push_back(paths); });
  }

  InstanceLock lock;
  LocalSocketHandoff handoff;
  std::vector<Paths> received;
};

// A later start of this user, handing `paths` to the copy of `folder`: on a
// thread of its own, since the copy answers from this thread's event loop.
InstanceHandoff::Outcome handOverFrom(const TemporaryFolder& folder, const Paths& paths) {
  std::atomic<bool> done = false;
  InstanceHandoff::Outcome outcome = InstanceHandoff::Outcome::notAnswering;
  std::thread later([&] {
    InstanceLock lock(folder.file("tonvale-kestra.lock"));
    LocalSocketHandoff handoff(lock, folder.file("tonvale-kestra.socket"), {},
                               std::chrono::milliseconds(3000));
    outcome = handoff.handOver(paths);
    done = true;
  });
  waitUntil([&] { return done.load(); });
  later.join();
  return outcome;
}

// The folder the lock and the socket go to, with XDG_RUNTIME_DIR unset and
// the temporary and cache folders in a scratch folder of the test.
class RuntimeFolderTest : public ::testing::Test {
 protected:
  TemporaryFolder scratch;
  std::string temporary = scratch.file("tmp");
  std::string cache = scratch.file("cache");
  std::string ours = temporary + "/tonvale-" + std::to_string(::geteuid());
  std::string fallback = cache + "/tonvale";
  ScopedVariable runtime{"XDG_RUNTIME_DIR", nullptr};
  ScopedVariable tmpdir{"TMPDIR", temporary.c_str()};
  ScopedVariable cacheHome{"XDG_CACHE_HOME", cache.c_str()};

  void SetUp() override { fs::create_directories(temporary); }
};

mode_t modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST_F(RuntimeFolderTest, WithoutTheSessionsFolderTheUsersOwnPrivateFolderIsMadeInTmp) {
  const PrivateRuntimeFolder chosen = privateRuntimeFolder();
  EXPECT_EQ(chosen.path, ours);
  EXPECT_TRUE(chosen.refused.empty());
  EXPECT_EQ(modeOf(ours), 0700u);
  // Found again as it was made.
  EXPECT_EQ(privateRuntimeFolder().path, ours);
  EXPECT_EQ(InstanceLock::defaultPath(), ours + "/tonvale-kestra.lock");
}

TEST_F(RuntimeFolderTest, AFolderSomeoneElseMadeOrMayEnterIsPassedOverForTheCache) {
  const std::optional<OtherUser> other = otherUser();
  const std::string elsewhere = scratch.file("elsewhere");
  fs::create_directories(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  const struct {
    const char* what;
    std::function<void()> plant;
    bool needsOtherUser;
  } cases[] = {
      {"open to all",
       [&] {
         fs::create_directory(ours);
         ::chmod(ours.c_str(), 0777);
       },
       false},
      {"open to the group",
       [&] {
         fs::create_directory(ours);
         ::chmod(ours.c_str(), 0770);
       },
       false},
      {"a link to a private folder", [&] { fs::create_directory_symlink(elsewhere, ours); }, false},
      {"a file", [&] { std::ofstream(ours) << "x"; }, false},
      {"another user's private folder",
       [&] {
         fs::create_directory(ours);
         ::chmod(ours.c_str(), 0700);
         ASSERT_EQ(::chown(ours.c_str(), other->uid, other->gid), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsOtherUser && !other) continue;
    fs::remove_all(ours);
    fs::remove_all(cache);
    c.plant();
    const PrivateRuntimeFolder chosen = privateRuntimeFolder();
    EXPECT_EQ(chosen.path, fallback);
    ASSERT_EQ(chosen.refused.size(), 1u);
    EXPECT_NE(chosen.refused[0].find(ours), std::string::npos) << chosen.refused[0];
    EXPECT_EQ(modeOf(fallback), 0700u);
  }
}

TEST_F(RuntimeFolderTest, TheSessionsFolderIsTakenOnlyWhenPrivate) {
  const std::string session = scratch.file("run-user");
  fs::create_directory(session);
  ::chmod(session.c_str(), 0700);
  {
    const ScopedVariable set("XDG_RUNTIME_DIR", session.c_str());
    EXPECT_EQ(privateRuntimeFolder().path, session);
    ::chmod(session.c_str(), 0755);
    const PrivateRuntimeFolder chosen = privateRuntimeFolder();
    EXPECT_EQ(chosen.path, ours);
    EXPECT_EQ(chosen.refused.size(), 1u);
  }
}

TEST_F(RuntimeFolderTest, WhenNoFolderIsPrivateThereIsNoLockAndNoSocket) {
  fs::create_directory(ours);
  ::chmod(ours.c_str(), 0777);
  fs::create_directories(fallback);
  ::chmod(fallback.c_str(), 0777);
  EXPECT_EQ(privateRuntimeFolder().path, "");
  EXPECT_EQ(InstanceLock::defaultPath(), "");

  // Such a copy runs on its own: it is the first copy, and it listens
  // nowhere.
  InstanceLock lock("");
  EXPECT_EQ(LocalSocketHandoff::socketPathBeside(""), "");
  LocalSocketHandoff handoff(lock, "", {});
  EXPECT_EQ(handoff.handOver({"/music/a.mp3"}), InstanceHandoff::Outcome::firstCopy);
  handoff.receive([](const Paths&) {});
  EXPECT_FALSE(lock.heldElsewhere());
}

// The attack: another user made the temporary folder first and listens
// there, holding the lock. The real program, started with a file as the
// file manager starts it, must not talk to that socket: it opens its own
// window, with its own socket in the user's cache, which it removes when it
// ends.
TEST(PrivateHandoff, ALaterStartNeverTalksToASocketItDoesNotOwn) {
  const std::optional<OtherUser> other = otherUser();
  TemporaryFolder scratch;
  const std::string temporary = scratch.file("tmp");
  const std::string planted = temporary + "/tonvale-" + std::to_string(::geteuid());
  const std::string cacheHome = scratch.file("cache");
  const std::string ownSocket = cacheHome + "/tonvale/tonvale-kestra.socket";
  fs::create_directories(planted);
  fs::create_directories(scratch.file("home"));
  openToEveryone(planted);

  // The stranger's lock, held by a live process, and its socket, open to
  // all; with root at hand they belong to "nobody".
  QLockFile strangersLock(QString::fromStdString(planted + "/tonvale-kestra.lock"));
  ASSERT_TRUE(strangersLock.tryLock(0));
  QLocalServer stranger;
  int connections = 0;
  QObject::connect(&stranger, &QLocalServer::newConnection, [&] {
    while (QLocalSocket* socket = stranger.nextPendingConnection()) {
      ++connections;
      socket->write(handoffReady);
    }
  });
  ASSERT_TRUE(stranger.listen(QString::fromStdString(planted + "/tonvale-kestra.socket")));
  openToEveryone(planted + "/tonvale-kestra.socket");
  if (other) {
    for (const char* name : {"", "/tonvale-kestra.lock", "/tonvale-kestra.socket"}) {
      ASSERT_EQ(::lchown((planted + name).c_str(), other->uid, other->gid), 0);
    }
  }

  QProcess kestra;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("XDG_RUNTIME_DIR");
  environment.insert("TMPDIR", QString::fromStdString(temporary));
  environment.insert("XDG_CACHE_HOME", QString::fromStdString(cacheHome));
  environment.insert("HOME", QString::fromStdString(scratch.file("home")));
  environment.insert("TONVALE_REGISTRY", QString::fromStdString(scratch.file("registry.reg")));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  kestra.setProcessEnvironment(environment);
  kestra.setProcessChannelMode(QProcess::ForwardedChannels);
  kestra.start(KESTRA_PROGRAM, {"/music/from the file manager.mp3"});

  // It is the open window now: it takes a later start's files at its own
  // socket.
  ASSERT_TRUE(waitUntil([&] { return fs::exists(ownSocket); }, 20000))
      << "no window of its own came up";
  {
    InstanceLock later(cacheHome + "/tonvale/tonvale-kestra.lock");
    LocalSocketHandoff handoff(later, ownSocket, {});
    EXPECT_EQ(handoff.handOver({"/music/later.mp3"}), InstanceHandoff::Outcome::handedOver);
  }
  EXPECT_EQ(connections, 0) << "the program talked to the stranger's socket";

  // Ending the window takes its socket along.
  kestra.terminate();
  ASSERT_TRUE(waitUntil([&] { return kestra.state() == QProcess::NotRunning; }, 20000));
  EXPECT_FALSE(fs::exists(ownSocket));
  EXPECT_EQ(connections, 0);
}

TEST(PrivateHandoff, TheWindowRefusesAConnectionOfAnotherUser) {
  const std::optional<OtherUser> other = otherUser();
  if (!other) GTEST_SKIP() << "becoming another user needs root";
  TemporaryFolder folder;
  ::chmod(folder.path().c_str(), 0711);
  ListeningCopy running(folder);
  // Even with the socket file open to all (it is the owner's alone), the
  // window does not read what another user sends.
  openToEveryone(folder.file("tonvale-kestra.socket"));
  const sockaddr_un address = addressOf(folder.file("tonvale-kestra.socket"));
  const QByteArray message = handoffMessage({"/home/victim/evil.wav"});

  const int status = runInChild([&] {
    becomeInChild(*other);
    const int fd = connectTo(address);
    if (fd < 0) return 2;
    (void)!::write(fd, message.constData(), static_cast<std::size_t>(message.size()));
    // Were the window to read the message, it would answer "ready"; the
    // "take" would then give it the files.
    std::string reply = readUntilClosed(fd, 3000);
    if (reply == handoffReady) {
      (void)!::write(fd, handoffTake, sizeof handoffTake - 1);
      reply += readUntilClosed(fd, 3000);
    }
    return reply.empty() ? 0 : 1;
  });

  EXPECT_EQ(status, 0) << "2: could not connect, 1: the window answered another user";
  waitUntil([] { return false; }, 200);
  EXPECT_TRUE(running.received.empty());
  // The same user still gets through.
  EXPECT_EQ(handOverFrom(folder, {"/music/a.mp3"}), InstanceHandoff::Outcome::handedOver);
  EXPECT_TRUE(waitUntil([&] { return running.received.size() == 1; }));
}

TEST(PrivateHandoff, ALaterStartSendsNothingToAWindowOfAnotherUser) {
  const std::optional<OtherUser> other = otherUser();
  if (!other) GTEST_SKIP() << "becoming another user needs root";
  TemporaryFolder folder;
  openToEveryone(folder.path().string());
  InstanceLock running(folder.file("tonvale-kestra.lock"));
  ASSERT_FALSE(running.heldElsewhere());
  const sockaddr_un address = addressOf(folder.file("tonvale-kestra.socket"));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);

  // Another user's process listens where the window would, and counts what
  // reaches it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    becomeInChild(*other);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, 4) != 0)
      ::_exit(2);
    (void)!::write(ready[1], "r", 1);
    pollfd waiting{listening, POLLIN, 0};
    if (::poll(&waiting, 1, 10000) != 1) ::_exit(3);
    const int connection = ::accept(listening, nullptr, nullptr);
    ::_exit(readUntilClosed(connection, 3000).empty() ? 0 : 1);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);

  InstanceLock later(folder.file("tonvale-kestra.lock"));
  LocalSocketHandoff handoff(later, folder.file("tonvale-kestra.socket"), {},
                             std::chrono::milliseconds(3000));
  EXPECT_EQ(handoff.handOver({"/home/victim/private.wav"}), InstanceHandoff::Outcome::notAnswering);

  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the paths reached the other user, 3: no connection";
}

TEST(PrivateHandoff, AMessageIsReadAsItArrivesAndRefusedBeyondItsBounds) {
  using Reader = HandoffMessageReader;
  const std::string longest(Reader::maxPathBytes, 'p');
  const auto bytes = [](const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  };
  const struct {
    const char* what;
    QByteArray message;
    MessageState state;
  } cases[] = {
      {"two paths", handoffMessage({"/a b.wav", "/ü.mp3"}), MessageState::complete},
      {"no paths", handoffMessage({}), MessageState::complete},
      {"the longest path", handoffMessage({"/" + longest.substr(1)}), MessageState::complete},
      {"a path one byte longer", handoffMessage({"/" + longest}), MessageState::invalid},
      {"more paths than the bound", bytes("kestra-files 1\n100001\n"), MessageState::invalid},
      {"16 MB of empty paths", bytes("kestra-files 1\n16777216\n"), MessageState::invalid},
      {"a count without digits", bytes("kestra-files 1\n\n"), MessageState::invalid},
      {"bytes after the message", handoffMessage({"/a"}) + "x", MessageState::invalid},
      {"another protocol", bytes("GET / HTTP/1.0\r\n"), MessageState::invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reader whole;
    EXPECT_EQ(whole.add(c.message), c.state);
    // Byte by byte, each read once, it ends the same way.
    Reader piecewise;
    MessageState state = MessageState::incomplete;
    for (qsizetype i = 0; i < c.message.size(); ++i) {
      state = piecewise.add(c.message.constData() + i, 1);
    }
    EXPECT_EQ(state, c.state);
    if (c.state == MessageState::complete) {
      EXPECT_EQ(whole.paths(), piecewise.paths());
    }
  }

  // Paths as many and as long as the bounds allow, until the message's
  // bound, and no further.
  Reader reader;
  const std::string header = "kestra-files 1\n" + std::to_string(Reader::maxPaths) + "\n";
  MessageState state = reader.add(header.data(), header.size());
  std::size_t sent = header.size();
  const std::string path = longest.substr(1) + '\0';
  while (state == MessageState::incomplete) {
    state = reader.add(path.data(), path.size());
    sent += path.size();
  }
  EXPECT_EQ(state, MessageState::invalid);
  EXPECT_GT(sent, Reader::maxMessageBytes);
  EXPECT_LE(sent, Reader::maxMessageBytes + path.size());
}

TEST(PrivateHandoff, AConnectionThatSendsTooMuchIsCutOffAndTheWindowGoesOn) {
  TemporaryFolder folder;
  ListeningCopy running(folder);
  const sockaddr_un address = addressOf(folder.file("tonvale-kestra.socket"));
  const std::string header =
      "kestra-files 1\n" + std::to_string(HandoffMessageReader::maxPaths) + "\n";
  const std::string path = std::string(999, 'a') + '\0';

  // 100 MB in all, far beyond the bound: the window stops reading and
  // closes the connection long before.
  const int status = runInChild([&] {
    const int fd = connectTo(address);
    if (fd < 0) return 2;
    if (::send(fd, header.data(), header.size(), MSG_NOSIGNAL) < 0) return 3;
    for (int i = 0; i < 100000; ++i) {
      if (::send(fd, path.data(), path.size(), MSG_NOSIGNAL) < 0) return 0;
    }
    return 1;
  });

  EXPECT_EQ(status, 0) << "1: all of it was read";
  EXPECT_TRUE(running.received.empty());
  EXPECT_EQ(handOverFrom(folder, {"/music/a.mp3"}), InstanceHandoff::Outcome::handedOver);
  EXPECT_TRUE(waitUntil([&] { return running.received.size() == 1; }));
  EXPECT_EQ(running.received[0], Paths{"/music/a.mp3"});
}

}  // namespace
}  // namespace tonvale::desktop
