#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "kestra/desktop/file_manager_show.h"

namespace tonvale::desktop {

// One notice on the desktop through org.freedesktop.Notifications.
struct Notice {
  QString summary;
  QString body;  // plain text; escaped for servers that read markup
  bool critical = false;
  // The files "Show files" shows; without any, the notice has no action.
  std::vector<std::string> files;
};

// The program's notices on the desktop. A new notice replaces the one
// before, so that a second batch does not stack a second bubble. Where no
// notification server runs the notice goes nowhere and nothing complains.
class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  // `desktopId`: the desktop entry's name, which is also the icon's.
  DesktopNotifications(QDBusConnection connection, QString appName, QString desktopId,
                       FileManagerShow& fileManager);

  void show(const Notice& notice);

 private slots:
  // Signals of the notification server only: they are matched on its
  // name's owner, so no other program can make us open folders.
  void actionInvoked(uint id, const QString& action);
  void closed(uint id, uint reason);

 private:
  QDBusConnection connection_;
  QString appName_;
  QString desktopId_;
  FileManagerShow& fileManager_;
  // The id the server gave the notice on screen, 0 for none, and its files.
  uint shownId_ = 0;
  std::vector<std::string> shownFiles_;
  // Counts the notices sent; the server's answer names which one it was for.
  quint64 sent_ = 0;
};

}  // namespace tonvale::desktop
