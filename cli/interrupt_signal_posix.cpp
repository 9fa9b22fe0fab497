#include "cli/interrupt_signal.h"

#include <unistd.h>

#include <csignal>

#include "common/posix/live_temporaries.h"

namespace tonvale::cli {
namespace {

volatile std::sig_atomic_t firstSignal = 0;

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

// The first signal asks for a cancel at the next yield. A second one means
// now, whatever the converter is doing (inside a library call that takes
// long, or waiting for an answer): the temporary files go, and the signal
// ends the process as it would have without a handler.
extern "C" void noteSignal(int signal) {
  if (firstSignal == 0) {
    firstSignal = signal;
    return;
  }
  posix::removeLiveTemporaries();
  constexpr char said[] = "\nkestra-cli: interrupted again; stopped at once\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said, sizeof said - 1);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read waiting for the overwrite answer is interrupted, so
  // Ctrl-C at the question does not hang until Enter is pressed.
  action.sa_flags = 0;
  sigaction(signal, &action, &previous);
}

}  // namespace

InterruptSignal::InterruptSignal() {
  firstSignal = 0;
  install(SIGINT, previousInterrupt);
  install(SIGTERM, previousTerminate);
}

InterruptSignal::~InterruptSignal() {
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
}

int InterruptSignal::received() {
  return firstSignal;
}

}  // namespace tonvale::cli
