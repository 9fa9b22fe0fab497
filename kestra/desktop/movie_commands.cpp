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
  try {
    events_->onCommand(command.toStdString(), argument.toStdString());
  } catch (const RunTimeError& error) {
    if (onFailure_) onFailure_(error);
  } catch (const std::exception& error) {
    if (onFailure_) onFailure_(RunTimeError(error_number::invalidCall, error.what()));
  }
}

}  // namespace tonvale::desktop
