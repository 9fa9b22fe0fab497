#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace tonvale::desktop {

// Keeps the computer from suspending on idle while a batch runs, through
// logind's inhibitor lock on the system bus ("sleep:idle", blocking). The
// lock is a file descriptor: it is released when this lets go of it, and the
// kernel releases it when the process ends in any way, also one that runs
// no destructor. Where no login manager answers (a sandbox, a system without
// logind, a policy that refuses), the desktop portal's Inhibit on the session
// bus takes its place; the portal drops that request when this process's
// connection ends, so it too is released however the process ends. Without
// either nothing happens; the batch runs as it would anyway. Calls are
// asynchronous, so a slow or hung bus never holds up the window.
class SleepInhibitor : public QObject {
  Q_OBJECT

 public:
  // `system` and `session`: the buses in the program; a test's private bus.
  // `who` and `why`: what the desktop lists as the lock's owner and reason.
  SleepInhibitor(QDBusConnection system, QDBusConnection session, QString who, QString why);

  // Asks for the lock unless it is held or asked for already.
  void take();
  // Lets go of the lock; one still on its way is let go when it arrives.
  void release();

  [[nodiscard]] bool held() const { return lock_.isValid() || !portalRequest_.isEmpty(); }

 private slots:
  // The answer is handed over and let go of at once, so no copy of the
  // descriptor stays behind in a kept message. Taken as a message: a slot
  // with the descriptor's type is matched only once QtDBus has met that type.
  void granted(const QDBusMessage& answer);
  void refused(const QDBusError& error);
  void portalGranted(const QDBusMessage& answer);
  void portalRefused(const QDBusError& error);

 private:
  void askPortal();
  void closePortalRequest(const QString& path);

  QDBusConnection system_;
  QDBusConnection session_;
  QString who_;
  QString why_;
  QDBusUnixFileDescriptor lock_;
  // The portal's request object, which stands for its lock.
  QString portalRequest_;
  bool wanted_ = false;
  // One request at a time: a take() while one is on its way waits for it.
  bool asking_ = false;
};

}  // namespace tonvale::desktop
