#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "common/run_time_error.h"

namespace tonvale {
class PlayerEvents;
}

namespace tonvale::desktop {

// What the movie calls to raise a command: player.fscommand(name, argument).
// The command reaches the program's handler at once, on the calling thread,
// and the call returns when the handler has finished (the handler may run the
// event loop meanwhile).
class MovieCommands : public QObject {
  Q_OBJECT
 public:
  explicit MovieCommands(QObject* parent = nullptr);

  // A failure no handler caught must not unwind through the movie's engine
  // and the event loop: it ends here and is handed to `onFailure`.
  using FailureHandler = std::function<void(const RunTimeError&)>;

  void setEvents(PlayerEvents* events) { events_ = events; }
  void setFailureHandler(FailureHandler onFailure) { onFailure_ = std::move(onFailure); }

  Q_INVOKABLE void fscommand(const QString& command, const QString& argument = QString());

 private:
  PlayerEvents* events_ = nullptr;
  FailureHandler onFailure_;
};

}  // namespace tonvale::desktop
