#include "kestra/desktop/desktop_batch_feedback.h"

#include <cmath>

#include "kestra/filelist/outcome_texts.h"
#include "kestra/settings/program_identity.h"

namespace tonvale::desktop {

DesktopBatchFeedback::DesktopBatchFeedback(QWindow& window, const FileList& list,
                                           QDBusConnection session, QDBusConnection system,
                                           const QString& desktopId)
    : window_(window),
      list_(list),
      fileManager_(session),
      notifications_(session, QString::fromUtf8(programTitle), desktopId, fileManager_),
      launcher_(session, desktopId),
      inhibitor_(std::move(system), session, QString::fromUtf8(programTitle),
                 QStringLiteral("Converting audio files")) {}

void DesktopBatchFeedback::batchStarted() {
  inhibitor_.take();
  progress(BatchProgress{});
}

void DesktopBatchFeedback::progress(const BatchProgress& progress) {
  const int percent = static_cast<int>(std::floor(progress.batch * 100));
  if (percent != titlePercent_) {
    titlePercent_ = percent;
    window_.setTitle(QStringLiteral("%1% - %2").arg(percent).arg(QString::fromUtf8(programTitle)));
  }
  // The file at work is still left; before the first report, all of them.
  const std::size_t done = progress.position == 0 ? 0 : progress.position - 1;
  const std::size_t count = progress.fileCount == 0 ? list_.count() : progress.fileCount;
  launcher_.show(progress.batch, static_cast<std::int64_t>(count - std::min(done, count)));
}

void DesktopBatchFeedback::fileFinished(std::size_t /*position*/, const FileOutcome& /*outcome*/) {}

void DesktopBatchFeedback::batchEnded(BatchEnd end) {
  inhibitor_.release();
  launcher_.clear();
  titlePercent_ = -1;
  window_.setTitle(QString::fromUtf8(programTitle));
  // A cancel is the user's own doing, and a batch that stalled waits with
  // its message in the window; only a batch that ran to its end is news.
  if (end == BatchEnd::complete && !windowWatched()) notifyEnd();
}

bool DesktopBatchFeedback::windowWatched() const {
  return window_.isActive() && window_.visibility() != QWindow::Minimized;
}

void DesktopBatchFeedback::notifyEnd() {
  Notice notice;
  notice.summary = QString::fromStdString(outcomeSummaryText(list_));
  for (std::size_t position = 1; position <= list_.count(); ++position) {
    const FileOutcome& outcome = list_.outcome(position);
    if (outcome.kind == OutcomeKind::converted) notice.files.push_back(outcome.output);
    if (outcome.kind == OutcomeKind::failed || outcome.kind == OutcomeKind::missing)
      notice.critical = true;
  }
  notifications_.show(notice);
}

}  // namespace tonvale::desktop
