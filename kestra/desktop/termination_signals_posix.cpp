#include "kestra/desktop/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <stdexcept>

#include "common/posix/live_temporaries.h"

namespace tonvale::desktop {
namespace {

constexpr std::array handledSignals{SIGTERM, SIGHUP, SIGINT};

// The handler's end and the event loop's end of one socket pair.
int wakeWrite = -1;
int wakeRead = -1;
volatile std::sig_atomic_t signalled = 0;

void onTerminationSignal(int number) {
  if (signalled != 0) {
    // A second signal ends the process as the default action would: a
    // program stuck in its orderly quit (or in a library call) can still be
    // ended, and leaves no temporary file behind.
    posix::removeLiveTemporaries();
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  signalled = number;
  const auto byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
  if (wakeWrite >= 0) return;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
    throw std::runtime_error("no socket pair for the termination signals");
  }
  wakeWrite = ends[0];
  wakeRead = ends[1];
  signalled = 0;
  notifier_ = std::make_unique<QSocketNotifier>(wakeRead, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { received(); });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int handled : handledSignals) ::sigaction(handled, &action, nullptr);
  handling_ = true;
}

TerminationSignals::~TerminationSignals() {
  if (!handling_) return;
  for (const int handled : handledSignals) std::signal(handled, SIG_DFL);
  notifier_.reset();
  ::close(wakeRead);
  ::close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

void TerminationSignals::received() {
  char byte = 0;
  while (::read(wakeRead, &byte, 1) > 0) {
  }
  if (onSignal_) onSignal_();
}

}  // namespace tonvale::desktop
