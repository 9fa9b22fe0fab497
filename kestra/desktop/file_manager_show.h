#pragma once

#include <QDBusConnection>
#include <QObject>
#include <string>
#include <vector>

namespace tonvale::desktop {

// Shows files in the desktop's file manager with them selected, through
// org.freedesktop.FileManager1.ShowItems; where no file manager offers that
// interface, the first file's folder is opened through the desktop
// (QDesktopServices) instead.
class FileManagerShow : public QObject {
 public:
  explicit FileManagerShow(QDBusConnection connection);

  void show(const std::vector<std::string>& paths);

 private:
  QDBusConnection connection_;
};

}  // namespace tonvale::desktop
