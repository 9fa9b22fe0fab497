#pragma once

#include <string>

namespace tonvale {

// The running program as its platform sees it: the event loop the converter
// yields to while it works, whether another copy runs, where the program's
// files are, and the end of the process.
class Session {
 public:
  virtual ~Session() = default;

  // Handles every event pending for the user interface once, then returns.
  virtual void yield() = 0;

  // The same, while the converter waits for work it handed to another thread
  // (an encoder that has not caught up, a file that takes long to open), as
  // often as the wait lasts: the window can still be closed and a cancel
  // still lands. A host that tells the two apart may; a test's scripted
  // desktop counts them apart from the yields at the converter's fixed points.
  virtual void yieldWhileWaiting() { yield(); }

  [[nodiscard]] virtual bool anotherCopyRunning() = 0;
  // The folder of the program file, without a trailing separator.
  [[nodiscard]] virtual std::string programFolder() = 0;
  // Ends the process at once. No handler of the window runs afterwards.
  [[noreturn]] virtual void endProcess() = 0;
};

}  // namespace tonvale
