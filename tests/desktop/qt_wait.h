#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace tonvale::testing {

// Lets the event loop run until `done` holds or a generous bound passes;
// returns whether it holds. The bound only keeps a broken test from hanging.
inline bool waitUntil(const std::function<bool()>& done, int boundMilliseconds = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > boundMilliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace tonvale::testing
