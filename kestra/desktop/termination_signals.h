#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tonvale::desktop {

// SIGTERM (the session ending, `kill`), SIGHUP (the terminal it was started
// from closing) and SIGINT (Ctrl+C there) become the user quitting: the
// options are stored and a running job is given up with nothing
// half-written, instead of the process vanishing in the middle of both.
// `onSignal` runs from the event loop, never inside the signal handler; a
// second signal while the first is handled ends the process at once.
// While one instance handles the signals, a second one made beside it does
// nothing.
class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;

  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void received();

  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool handling_ = false;
};

}  // namespace tonvale::desktop
