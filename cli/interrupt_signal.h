#pragma once

namespace tonvale::cli {

// Ctrl-C and SIGTERM while the converter runs. The handler only notes the
// first signal; the terminal desktop looks at it in its yield, where the
// converter is ready to cancel its batch. A second signal ends the process at
// once, with no temporary file left behind. Restores the previous handlers
// when it goes.
class InterruptSignal {
 public:
  InterruptSignal();
  ~InterruptSignal();
  InterruptSignal(const InterruptSignal&) = delete;
  InterruptSignal& operator=(const InterruptSignal&) = delete;

  // The signal that arrived first, or 0 when none has.
  [[nodiscard]] static int received();
};

}  // namespace tonvale::cli
