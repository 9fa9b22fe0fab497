#include "kestra/desktop/local_socket_handoff.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace tonvale::desktop {
namespace {

constexpr char header[] = "kestra-files 1\n";
constexpr char ready[] = "ready\n";
constexpr char take[] = "take\n";
constexpr char answer[] = "ok\n";
// Far more than any selection; a peer that sends more is cut off.
constexpr qsizetype largestMessage = 16 * 1024 * 1024;
constexpr int retryPause = 50;  // milliseconds

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

// One line from the peer before the deadline; empty when none came.
QByteArray readLine(QLocalSocket& socket, const QDeadlineTimer& deadline) {
  QByteArray line;
  while (!line.contains('\n')) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(remainingMs(deadline))) return {};
    line += socket.readAll();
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

enum class Attempt { handedOver, unconfirmed, notHeard };

// Connects, sends, and says "take" only if the running copy is ready before
// the deadline; after that the files are the running copy's, and only its
// confirmation is awaited.
Attempt sendOnce(const QString& socketPath, const QByteArray& message,
                 const QDeadlineTimer& deadline, std::chrono::milliseconds confirmation) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(remainingMs(deadline))) return Attempt::notHeard;
  if (!writeAll(socket, message, deadline)) return Attempt::notHeard;
  if (readLine(socket, deadline) != ready || deadline.hasExpired()) return Attempt::notHeard;
  const QDeadlineTimer confirmed(confirmation);
  socket.write(take);
  if (!socket.waitForBytesWritten(remainingMs(confirmed)) && socket.bytesToWrite() > 0)
    return Attempt::notHeard;
  return readLine(socket, confirmed) == answer ? Attempt::handedOver : Attempt::unconfirmed;
}
}  // namespace

QByteArray handoffMessage(const std::vector<std::string>& paths) {
  QByteArray message(header);
  message += QByteArray::number(static_cast<qulonglong>(paths.size())) + '\n';
  for (const std::string& path : paths) {
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    message += '\0';
  }
  return message;
}

MessageState readHandoffMessage(const QByteArray& bytes, std::vector<std::string>& paths) {
  paths.clear();
  const QByteArray expected(header);
  if (!bytes.startsWith(expected.left(bytes.size()))) return MessageState::invalid;
  if (bytes.size() < expected.size()) return MessageState::incomplete;
  const qsizetype countEnd = bytes.indexOf('\n', expected.size());
  if (countEnd < 0) {
    return bytes.size() - expected.size() > 20 ? MessageState::invalid : MessageState::incomplete;
  }
  bool isNumber = false;
  const qulonglong count =
      bytes.mid(expected.size(), countEnd - expected.size()).toULongLong(&isNumber);
  if (!isNumber) return MessageState::invalid;
  qsizetype start = countEnd + 1;
  while (paths.size() < count) {
    const qsizetype nul = bytes.indexOf('\0', start);
    if (nul < 0) return MessageState::incomplete;
    paths.emplace_back(bytes.constData() + start, static_cast<std::size_t>(nul - start));
    start = nul + 1;
  }
  return start == bytes.size() ? MessageState::complete : MessageState::invalid;
}

LocalSocketHandoff::LocalSocketHandoff(InstanceLock& lock, std::string socketPath,
                                       std::function<void()> raiseWindow,
                                       std::chrono::milliseconds patience,
                                       std::chrono::milliseconds confirmation)
    : lock_(lock),
      socketPath_(std::move(socketPath)),
      raiseWindow_(std::move(raiseWindow)),
      patience_(patience),
      confirmation_(confirmation) {}

LocalSocketHandoff::~LocalSocketHandoff() = default;

std::string LocalSocketHandoff::socketPathBeside(const std::string& lockPath) {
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
    if (!lock_.heldElsewhere()) return Outcome::firstCopy;
    switch (sendOnce(socketPath, message, deadline, confirmation_)) {
      case Attempt::handedOver:
        return Outcome::handedOver;
      case Attempt::unconfirmed:
        return Outcome::unconfirmed;
      case Attempt::notHeard:
        break;
    }
    if (deadline.hasExpired()) return Outcome::notAnswering;
    QThread::msleep(retryPause);
  }
}

void LocalSocketHandoff::receive(Receiver receiver) {
  receiver_ = std::move(receiver);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // This copy holds the lock, so a socket file left there belongs to a copy
  // that is gone.
  QLocalServer::removeServer(QString::fromStdString(socketPath_));
  if (!server_->listen(QString::fromStdString(socketPath_))) {
    std::fprintf(stderr, "kestra: files of later starts cannot reach this window: %s\n",
                 server_->errorString().toLocal8Bit().constData());
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { takeConnection(); });
}

void LocalSocketHandoff::takeConnection() {
  // What one later start has told so far.
  struct Conversation {
    QByteArray received;
    bool messageRead = false;
    std::vector<std::string> paths;
  };
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto talk = std::make_shared<Conversation>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, talk] {
      talk->received += socket->readAll();
      if (!talk->messageRead) {
        const MessageState state = readHandoffMessage(talk->received, talk->paths);
        if (state == MessageState::incomplete && talk->received.size() <= largestMessage) return;
        if (state != MessageState::complete) {
          socket->abort();
          return;
        }
        talk->messageRead = true;
        talk->received.clear();
        socket->write(ready);
        socket->flush();
        return;
      }
      const QByteArray expected(take);
      if (!expected.startsWith(talk->received)) {
        socket->abort();
        return;
      }
      if (talk->received != expected) return;
      // The later start has let go of its files: from here on they are ours.
      socket->write(answer);
      socket->flush();
      socket->disconnectFromServer();
      // After the answer, so that the later start can end while this copy
      // adds the files (which may ask the user something).
      QTimer::singleShot(0, server_.get(), [this, handed = talk->paths] {
        if (receiver_) receiver_(handed);
        if (raiseWindow_) raiseWindow_();
      });
    });
  }
}

}  // namespace tonvale::desktop
