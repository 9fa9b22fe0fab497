#include "kestra/desktop/local_socket_handoff.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace tonvale::desktop {
namespace {

constexpr char header[] = "kestra-files 1\n";
constexpr char answer[] = "ok\n";
// Far more than any selection; a peer that sends more is cut off.
constexpr qsizetype largestMessage = 16 * 1024 * 1024;
constexpr int retryPause = 50;  // milliseconds

int remainingMs(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

// Connects, sends and waits for the answer, all before the deadline.
bool sendOnce(const QString& socketPath, const QByteArray& message,
              const QDeadlineTimer& deadline) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(remainingMs(deadline))) return false;
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(remainingMs(deadline))) return false;
  }
  QByteArray reply;
  while (!reply.contains('\n')) {
    if (!socket.waitForReadyRead(remainingMs(deadline))) return false;
    reply += socket.readAll();
  }
  return reply == answer;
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
                                       std::chrono::milliseconds patience)
    : lock_(lock),
      socketPath_(std::move(socketPath)),
      raiseWindow_(std::move(raiseWindow)),
      patience_(patience) {}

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
    if (sendOnce(socketPath, message, deadline)) return Outcome::handedOver;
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
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
      *received += socket->readAll();
      std::vector<std::string> paths;
      const MessageState state = readHandoffMessage(*received, paths);
      if (state == MessageState::incomplete && received->size() <= largestMessage) return;
      if (state != MessageState::complete) {
        socket->abort();
        return;
      }
      socket->write(answer);
      socket->flush();
      socket->disconnectFromServer();
      // After the answer, so that the later start can end while this copy
      // adds the files (which may ask the user something).
      QTimer::singleShot(0, server_.get(), [this, paths] {
        if (receiver_) receiver_(paths);
        if (raiseWindow_) raiseWindow_();
      });
    });
  }
}

}  // namespace tonvale::desktop
