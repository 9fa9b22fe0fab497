#include "kestra/desktop/sleep_inhibitor.h"

#include <QDBusMessage>

namespace tonvale::desktop {

SleepInhibitor::SleepInhibitor(QDBusConnection connection, QString who, QString why)
    : connection_(std::move(connection)), who_(std::move(who)), why_(std::move(why)) {}

void SleepInhibitor::take() {
  wanted_ = true;
  if (held() || asking_ || !connection_.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:idle") << who_ << why_ << QStringLiteral("block");
  asking_ = true;
  // An error (no login manager, refused by policy) leaves the computer's
  // idle rules as they are.
  if (!connection_.callWithCallback(call, this, SLOT(granted(QDBusMessage)),
                                    SLOT(refused(QDBusError)))) {
    asking_ = false;
  }
}

void SleepInhibitor::granted(const QDBusMessage& answer) {
  asking_ = false;
  const QList<QVariant> values = answer.arguments();
  if (values.size() != 1) return;
  const auto lock = values.front().value<QDBusUnixFileDescriptor>();
  // Not wanted any more: dropping the last copy closes the descriptor, which
  // releases the lock at once.
  if (wanted_) lock_ = lock;
}

void SleepInhibitor::refused(const QDBusError& /*error*/) {
  asking_ = false;
}

void SleepInhibitor::release() {
  wanted_ = false;
  lock_ = QDBusUnixFileDescriptor();
}

}  // namespace tonvale::desktop
