#include "kestra/desktop/local_socket_handoff.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "kestra/desktop/peer_credentials.h"

namespace tonvale::desktop {
namespace {

constexpr int retryPause = 50;  // milliseconds
// Longer than any answer of the protocol; a peer that says more is not one.
constexpr qsizetype longestAnswer = 16;

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

// One line from the peer before the deadline; empty when none came.
QByteArray readLine(QLocalSocket& socket, const QDeadlineTimer& deadline) {
  QByteArray line;
  while (!line.contains('\n')) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remainingMs(deadline))) return {};
    line += socket.read(longestAnswer - line.size());
    if (line.size() >= longestAnswer && !line.contains('\n')) return {};
  }
  return line;
}

bool writeAll(QLocalSocket& socket, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  socket.write(bytes);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(remainingMs(deadline))) return false;
  }
  return true;
}

enum class Attempt { handedOver, unconfirmed, notHeard, notToAStranger };

// Connects, sends, and says "take" only if the running copy is ready before
// the deadline; after that the files are the running copy's, and only its
// confirmation is awaited. Sends nothing to a socket that another user
// listens on.
Attempt sendOnce(const QString& socketPath, const QByteArray& message,
                 const QDeadlineTimer& deadline, std::chrono::milliseconds confirmation) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(remainingMs(deadline))) return Attempt::notHeard;
  if (!peerIsThisUser(socket.socketDescriptor())) return Attempt::notToAStranger;
  if (!writeAll(socket, message, deadline)) return Attempt::notHeard;
  if (readLine(socket, deadline) != handoffReady || deadline.hasExpired()) return Attempt::notHeard;
  const QDeadlineTimer confirmed(confirmation);
  socket.write(handoffTake);
  if (!socket.waitForBytesWritten(remainingMs(confirmed)) && socket.bytesToWrite() > 0)
    return Attempt::notHeard;
  return readLine(socket, confirmed) == handoffAnswer ? Attempt::handedOver : Attempt::unconfirmed;
}

}  // namespace

LocalSocketHandoff::LocalSocketHandoff(InstanceLock& lock, std::string socketPath,
                                       std::function<void()> raiseWindow,
                                       std::chrono::milliseconds patience,
                                       std::chrono::milliseconds confirmation)
    : lock_(lock),
      socketPath_(std::move(socketPath)),
      raiseWindow_(std::move(raiseWindow)),
      patience_(patience),
      confirmation_(confirmation) {}

LocalSocketHandoff::~LocalSocketHandoff() {
  lock_.onRelease({});
  stopListening();
}

std::string LocalSocketHandoff::socketPathBeside(const std::string& lockPath) {
  if (lockPath.empty()) return {};
  const std::string suffix = ".lock";
  if (lockPath.ends_with(suffix)) {
    return lockPath.substr(0, lockPath.size() - suffix.size()) + ".socket";
  }
  return lockPath + ".socket";
}

InstanceHandoff::Outcome LocalSocketHandoff::handOver(const std::vector<std::string>& paths) {
  const QDeadlineTimer deadline(patience_);
  const QByteArray message = handoffMessage(paths);
  const QString socketPath = QString::fromStdString(socketPath_);
  for (;;) {
    // A copy that has ended (or never ran) leaves the lock to this one.
    if (socketPath_.empty() || !lock_.heldElsewhere()) return Outcome::firstCopy;
    switch (sendOnce(socketPath, message, deadline, confirmation_)) {
      case Attempt::handedOver:
        return Outcome::handedOver;
      case Attempt::unconfirmed:
        return Outcome::unconfirmed;
      case Attempt::notToAStranger:
        std::fprintf(stderr, "kestra: %s belongs to another user; the files were not sent\n",
                     socketPath_.c_str());
        return Outcome::notAnswering;
      case Attempt::notHeard:
        break;
    }
    if (deadline.hasExpired()) return Outcome::notAnswering;
    QThread::msleep(retryPause);
  }
}

void LocalSocketHandoff::receive(Receiver receiver) {
  receiver_ = std::move(receiver);
  if (socketPath_.empty()) {
    std::fprintf(stderr,
                 "kestra: files of later starts cannot reach this window: "
                 "there is no private folder for its socket\n");
    return;
  }
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // This copy holds the lock, so a socket file left there belongs to a copy
  // that is gone.
  QLocalServer::removeServer(QString::fromStdString(socketPath_));
  if (!server_->listen(QString::fromStdString(socketPath_))) {
    std::fprintf(stderr, "kestra: files of later starts cannot reach this window: %s\n",
                 server_->errorString().toLocal8Bit().constData());
    server_.reset();
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { takeConnection(); });
  // The process may end without destructors (quit), but never without
  // letting the lock go.
  lock_.onRelease([this] { stopListening(); });
}

void LocalSocketHandoff::stopListening() {
  // Closing removes the socket file.
  if (server_) server_->close();
  server_.reset();
}

void LocalSocketHandoff::takeConnection() {
  // What one later start has told so far: its message, read once as it
  // arrives, and then the bytes of its "take".
  struct Conversation {
    HandoffMessageReader message;
    QByteArray take;
  };
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
      std::fprintf(stderr, "kestra: refused a connection of another user to %s\n",
                   socketPath_.c_str());
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A peer that does not finish its message and its "take" in time is cut
    // off.
    QTimer::singleShot(messageTime, socket, [socket] { socket->abort(); });
    auto talk = std::make_shared<Conversation>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, talk] {
      if (talk->message.state() == MessageState::incomplete) {
        // Whatever follows the message before "ready" makes it invalid.
        const MessageState state = talk->message.add(socket->readAll());
        if (state == MessageState::incomplete) return;
        if (state == MessageState::invalid) {
          socket->abort();
          return;
        }
        socket->write(handoffReady);
        socket->flush();
        return;
      }
      const QByteArray expected(handoffTake);
      talk->take += socket->read(expected.size() - talk->take.size());
      if (!expected.startsWith(talk->take) || socket->bytesAvailable() > 0) {
        socket->abort();
        return;
      }
      if (talk->take != expected) return;
      // The later start has let go of its files: from here on they are ours.
      socket->write(handoffAnswer);
      socket->flush();
      socket->disconnectFromServer();
      // After the answer, so that the later start can end while this copy
      // adds the files (which may ask the user something).
      QTimer::singleShot(0, server_.get(), [this, handed = talk->message.paths()] {
        if (receiver_) receiver_(handed);
        if (raiseWindow_) raiseWindow_();
      });
    });
  }
}

}  // namespace tonvale::desktop
