#include <windows.h>

#include <csignal>

#include "cli/interrupt_signal.h"

namespace tonvale::cli {
namespace {

volatile LONG firstSignal = 0;

// Windows calls this on a thread of its own. Ctrl+C is SIGINT; Ctrl+Break and
// the console window closing are SIGTERM. The first one asks for a cancel at
// the next yield, as on POSIX systems. A second one ends the process at
// once; its temporary file then stays until the next conversion into that
// folder removes it (the file is hidden behind its ".name.tonvale-" name and
// never becomes an output).
BOOL WINAPI noteControlEvent(DWORD event) {
  const LONG signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
  if (::InterlockedCompareExchange(&firstSignal, signal, 0) == 0) return TRUE;
  constexpr char said[] = "\nkestra-cli: interrupted again; stopped at once\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), said, sizeof said - 1, &written, nullptr);
  ::ExitProcess(128 + static_cast<UINT>(signal));
  return TRUE;
}

}  // namespace

InterruptSignal::InterruptSignal() {
  ::InterlockedExchange(&firstSignal, 0);
  ::SetConsoleCtrlHandler(noteControlEvent, TRUE);
}

InterruptSignal::~InterruptSignal() {
  ::SetConsoleCtrlHandler(noteControlEvent, FALSE);
}

int InterruptSignal::received() {
  return static_cast<int>(::InterlockedCompareExchange(&firstSignal, 0, 0));
}

}  // namespace tonvale::cli
