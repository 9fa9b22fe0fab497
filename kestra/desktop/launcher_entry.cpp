/*
 * Publishes the batch's progress and the count of files left as Unity LauncherEntry Update signals
 * on D-Bus. show sends only when the whole percent or the count changes, and remembers what it
 * sent. clear resets that memory to -1, so the next show always sends, and then sends a hidden
 * update.
 */
#include "kestra/desktop/launcher_entry.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace tonvale::desktop {

LauncherEntry::LauncherEntry(QDBusConnection connection, const QString& desktopId)
    : connection_(std::move(connection)) {
  if (!desktopId.isEmpty()) appUri_ = QStringLiteral("application://%1.desktop").arg(desktopId);
}

void LauncherEntry::show(double fraction, std::int64_t filesLeft) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  // Floored, so 0.999 counts as 99 and only a finished batch reaches 100; the signal still carries
  // the exact fraction.
  const int percent = static_cast<int>(std::floor(fraction * 100));
  if (percent == percentShown_ && filesLeft == countShown_) return;
  percentShown_ = percent;
  countShown_ = filesLeft;
  send(fraction, filesLeft, true);
}

void LauncherEntry::clear() {
  percentShown_ = -1;
  countShown_ = -1;
  send(0, 0, false);
}

void LauncherEntry::send(double fraction, std::int64_t filesLeft, bool visible) {
  // Without a desktop id or a bus connection nothing goes out, though show has already recorded
  // the values.
  if (appUri_.isEmpty() || !connection_.isConnected()) return;
  QDBusMessage update = QDBusMessage::createSignal(
      QStringLiteral("/org/tonvale/Converter/LauncherEntry"),
      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress"), fraction);
  properties.insert(QStringLiteral("progress-visible"), visible);
  properties.insert(QStringLiteral("count"), static_cast<qint64>(filesLeft));
  properties.insert(QStringLiteral("count-visible"), visible);
  update << appUri_ << properties;
  connection_.send(update);
}

}  // namespace tonvale::desktop
