#pragma once

#include <QDBusConnection>
#include <QString>
#include <cstdint>

namespace tonvale::desktop {

// The batch's progress and the count of files left on the program's
// taskbar or dock entry, as Unity's launcher entry signal tells them (KDE
// Plasma's task manager, Ubuntu's dock and others show it). It is a signal
// and asks nothing: where no dock listens, it goes nowhere.
class LauncherEntry {
 public:
  // `desktopId`: the desktop entry's name without ".desktop", which the dock
  // knows the program by; without one, nothing is sent.
  LauncherEntry(QDBusConnection connection, const QString& desktopId);

  // `fraction` 0 to 1; sent only when it changes by a whole percent or the
  // count changes, so that a busy batch does not flood the bus.
  void show(double fraction, std::int64_t filesLeft);
  // Takes progress and count off the entry.
  void clear();

 private:
  void send(double fraction, std::int64_t filesLeft, bool visible);

  QDBusConnection connection_;
  QString appUri_;
  int percentShown_ = -1;
  std::int64_t countShown_ = -1;
};

}  // namespace tonvale::desktop
