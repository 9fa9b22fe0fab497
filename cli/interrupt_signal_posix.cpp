#include "cli/interrupt_signal.h"

#include <csignal>

namespace tonvale::cli {
namespace {

volatile std::sig_atomic_t firstSignal = 0;

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

extern "C" void noteSignal(int signal) {
  if (firstSignal == 0) firstSignal = signal;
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
