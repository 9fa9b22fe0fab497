/*
 * Shows files in the user's file manager through the FileManager1 ShowItems call on D-Bus. When
 * there is no bus, or the call fails, it falls back to opening the folder of the first file.
 */
#include "kestra/desktop/file_manager_show.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace tonvale::desktop {
namespace {

// Opens the directory that contains `path`, not the file itself.
void openFolderOf(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace

FileManagerShow::FileManagerShow(QDBusConnection connection) : connection_(std::move(connection)) {}

void FileManagerShow::show(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  const QString first = QString::fromStdString(paths.front());
  if (!connection_.isConnected()) return openFolderOf(first);
  QStringList uris;
  for (const std::string& path : paths)
    uris << QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // The second argument is the startup id, which is left empty.
  call << uris << QString();
  auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [first](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            // On failure only the first file's folder opens, even when several files were asked
            // for.
            if (finished->isError()) openFolderOf(first);
          });
}

}  // namespace tonvale::desktop
