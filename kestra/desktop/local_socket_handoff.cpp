#include "kestra/desktop/local_socket_handoff.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "kestra/desktop/peer_credentials.h"

namespace tonvale::desktop {
namespace {

constexpr int retryPause = 50;  // milliseconds

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

enum class Sent { yes, no, notToAStranger };

// Connects, sends and waits for the answer, all before the deadline; sends
// nothing to a socket that another user listens on.
Sent sendOnce(const QString& socketPath, const QByteArray& message,
              const QDeadlineTimer& deadline) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(remainingMs(deadline))) return Sent::no;
  if (!peerIsThisUser(socket.socketDescriptor())) return Sent::notToAStranger;
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(remainingMs(deadline))) return Sent::no;
  }
  QByteArray reply;
  while (!reply.contains('\n')) {
    if (!socket.waitForReadyRead(remainingMs(deadline))) return Sent::no;
    reply += socket.readAll();
  }
  return reply == handoffAnswer ? Sent::yes : Sent::no;
}

}  // namespace

LocalSocketHandoff::LocalSocketHandoff(InstanceLock& lock, std::string socketPath,
                                       std::function<void()> raiseWindow,
                                       std::chrono::milliseconds patience)
    : lock_(lock),
      socketPath_(std::move(socketPath)),
      raiseWindow_(std::move(raiseWindow)),
      patience_(patience) {}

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
    switch (sendOnce(socketPath, message, deadline)) {
      case Sent::yes:
        return Outcome::handedOver;
      case Sent::notToAStranger:
        std::fprintf(stderr, "kestra: %s belongs to another user; the files were not sent\n",
                     socketPath_.c_str());
        return Outcome::notAnswering;
      case Sent::no:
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
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
      std::fprintf(stderr, "kestra: refused a connection of another user to %s\n",
                   socketPath_.c_str());
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A peer that does not finish its message in time is cut off.
    QTimer::singleShot(messageTime, socket, [socket] { socket->abort(); });
    auto reader = std::make_shared<HandoffMessageReader>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader] {
      const MessageState state = reader->add(socket->readAll());
      if (state == MessageState::incomplete) return;
      if (state == MessageState::invalid) {
        socket->abort();
        return;
      }
      socket->write(handoffAnswer);
      socket->flush();
      socket->disconnectFromServer();
      // After the answer, so that the later start can end while this copy
      // adds the files (which may ask the user something).
      QTimer::singleShot(0, server_.get(), [this, paths = reader->paths()] {
        if (receiver_) receiver_(paths);
        if (raiseWindow_) raiseWindow_();
      });
    });
  }
}

}  // namespace tonvale::desktop
