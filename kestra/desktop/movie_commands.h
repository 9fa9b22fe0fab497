#pragma once

#include <QObject>
#include <QString>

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

  void setEvents(PlayerEvents* events) { events_ = events; }

  Q_INVOKABLE void fscommand(const QString& command, const QString& argument = QString());

 private:
  PlayerEvents* events_ = nullptr;
};

}  // namespace tonvale::desktop
