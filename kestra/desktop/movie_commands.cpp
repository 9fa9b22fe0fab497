#include "kestra/desktop/movie_commands.h"

#include <QQmlEngine>

#include "kestra/platform/player.h"

namespace tonvale::desktop {

MovieCommands::MovieCommands(QObject* parent) : QObject(parent) {
  QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

void MovieCommands::fscommand(const QString& command, const QString& argument) {
  // Before the program has connected, a command has nowhere to go; the movie
  // may well raise one while it builds itself.
  if (events_ == nullptr) return;
  events_->onCommand(command.toStdString(), argument.toStdString());
}

}  // namespace tonvale::desktop
