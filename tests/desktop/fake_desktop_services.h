#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <vector>

// The desktop's services as small stand-ins on the test's private bus, each
// recording what it was asked.
namespace tonvale::testing {

struct ShownNotice {
  QString appName;
  uint replacesId = 0;
  QString icon;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
};

class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  std::vector<ShownNotice> notices;

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int /*timeout*/) {
    notices.push_back({appName, replacesId, icon, summary, body, actions, hints});
    return static_cast<uint>(notices.size()) + 40;
  }
  QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
  void CloseNotification(uint /*id*/) {}
};

class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  std::vector<QStringList> shown;

 public slots:
  void ShowItems(const QStringList& uris, const QString& /*startupId*/) { shown.push_back(uris); }
};

// Hands out the write end of a pipe as the lock, as logind hands out a
// FIFO's; the lock is released once no process holds that end any more,
// which the read end sees as its end.
class FakeLoginManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  struct Request {
    QString what, who, why, mode;
    int readEnd = -1;
  };
  std::vector<Request> requests;

  ~FakeLoginManager() override {
    for (const Request& request : requests) ::close(request.readEnd);
  }

  [[nodiscard]] bool released(const Request& request) const {
    pollfd watched{request.readEnd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLIN)) != 0;
  }

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                  const QString& mode) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    requests.push_back({what, who, why, mode, ends[0]});
    // The answer carries a copy; ours is closed, so the caller's is the last.
    QDBusUnixFileDescriptor lock(ends[1]);
    ::close(ends[1]);
    return lock;
  }
};

// The desktop portal's Inhibit: each request is an object of its own on the
// bus, which the caller closes to let go of the lock.
class FakePortalRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

 public:
  bool closed = false;

 public slots:
  void Close() { closed = true; }
};

class FakeInhibitPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

 public:
  struct Request {
    QString window;
    uint flags = 0;
    QVariantMap options;
    QString handle;
    std::unique_ptr<FakePortalRequest> object;
  };
  // Where the requests' objects are offered; set before the portal is.
  QDBusConnection* connection = nullptr;
  std::vector<Request> requests;

 public slots:
  QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options) {
    const QString handle =
        QStringLiteral("/org/freedesktop/portal/desktop/request/test/t%1").arg(requests.size());
    auto object = std::make_unique<FakePortalRequest>();
    connection->registerObject(handle, object.get(), QDBusConnection::ExportAllSlots);
    requests.push_back({window, flags, options, handle, std::move(object)});
    return QDBusObjectPath(handle);
  }
};

// The launcher entry's updates, from whichever sender.
class LauncherListener : public QObject {
  Q_OBJECT

 public:
  struct Update {
    QString appUri;
    QVariantMap properties;
  };
  std::vector<Update> updates;

 public slots:
  void update(const QString& appUri, const QVariantMap& properties) {
    updates.push_back({appUri, properties});
  }
};

// Where QDesktopServices sends the file URLs it is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace tonvale::testing
