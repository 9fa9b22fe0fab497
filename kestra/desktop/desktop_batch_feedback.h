#pragma once

#include <QDBusConnection>
#include <QString>
#include <QWindow>

#include "kestra/desktop/desktop_notifications.h"
#include "kestra/desktop/file_manager_show.h"
#include "kestra/desktop/launcher_entry.h"
#include "kestra/desktop/sleep_inhibitor.h"
#include "kestra/filelist/file_list.h"
#include "kestra/platform/batch_events.h"

namespace tonvale::desktop {

// What the rest of the desktop learns of a batch, so that the user may turn
// to other work meanwhile: the percentage in the window's title and on the
// taskbar or dock entry, no idle suspend while it runs, and a notification
// at its end when the window is not the one the user looks at, with an
// action that shows the new files.
class DesktopBatchFeedback : public BatchEvents {
 public:
  // `session` and `system`: the buses (private ones in a test); `desktopId`:
  // the desktop entry's name, empty where the program has none.
  DesktopBatchFeedback(QWindow& window, const FileList& list, QDBusConnection session,
                       QDBusConnection system, const QString& desktopId);

  void batchStarted() override;
  void progress(const BatchProgress& progress) override;
  void fileFinished(std::size_t position, const FileOutcome& outcome) override;
  void batchEnded(BatchEnd end) override;

  [[nodiscard]] const SleepInhibitor& sleepInhibitor() const { return inhibitor_; }

 private:
  [[nodiscard]] bool windowWatched() const;
  void notifyEnd();

  QWindow& window_;
  const FileList& list_;
  FileManagerShow fileManager_;
  DesktopNotifications notifications_;
  LauncherEntry launcher_;
  SleepInhibitor inhibitor_;
  int titlePercent_ = -1;
};

}  // namespace tonvale::desktop
