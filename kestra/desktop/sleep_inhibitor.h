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
// no destructor. Without a bus or a login manager nothing happens; the batch
// runs as it would anyway. Calls are asynchronous, so a slow or hung bus
// never holds up the window.
class SleepInhibitor : public QObject {
  Q_OBJECT

 public:
  // `connection`: the system bus in the program; a test's private bus.
  // `who` and `why`: what the desktop lists as the lock's owner and reason.
  SleepInhibitor(QDBusConnection connection, QString who, QString why);

  // Asks for the lock unless it is held or asked for already.
  void take();
  // Lets go of the lock; one still on its way is let go when it arrives.
  void release();

  [[nodiscard]] bool held() const { return lock_.isValid(); }

 private slots:
  // The answer is handed over and let go of at once, so no copy of the
  // descriptor stays behind in a kept message. Taken as a message: a slot
  // with the descriptor's type is matched only once QtDBus has met that type.
  void granted(const QDBusMessage& answer);
  void refused(const QDBusError& error);

 private:
  QDBusConnection connection_;
  QString who_;
  QString why_;
  QDBusUnixFileDescriptor lock_;
  bool wanted_ = false;
  // One request at a time: a take() while one is on its way waits for it.
  bool asking_ = false;
};

}  // namespace tonvale::desktop
