#include "cli/terminal_desktop.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "cli/interrupt_signal.h"
#include "cli/program_folder.h"
#include "cli/terminal_streams.h"

namespace tonvale::cli {
namespace {

bool isYes(std::string answer) {
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  answer.erase(0, answer.find_first_not_of(" \t"));
  answer.erase(answer.find_last_not_of(" \t\r") + 1);
  return answer == "y" || answer == "yes";
}

}  // namespace

std::string terminalText(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

TerminalDesktop::TerminalDesktop(std::ostream& messages, ProgressRenderer& progress,
                                 OverwritePolicy overwrite)
    : messages_(messages), progress_(progress), overwrite_(overwrite) {}

MessageAnswer TerminalDesktop::messageBox(const std::string& text, MessageButtons buttons,
                                          MessageIcon /*icon*/, const std::string& /*caption*/) {
  progress_.clearLine();
  if (buttons == MessageButtons::yesNo) return answerOverwrite(text);
  messages_ << terminalText(text) << '\n' << std::flush;
  return MessageAnswer::ok;
}

// The core asks one yes/no question: whether to overwrite an existing output.
MessageAnswer TerminalDesktop::answerOverwrite(const std::string& question) {
  MessageAnswer answer = MessageAnswer::no;
  switch (overwrite_) {
    case OverwritePolicy::yes:
      messages_ << terminalText(question) << " yes (--yes)\n";
      answer = MessageAnswer::yes;
      break;
    case OverwritePolicy::no:
      messages_ << terminalText(question) << " no (--no)\n";
      break;
    case OverwritePolicy::ask:
      if (!inputIsTerminal()) {
        messages_ << terminalText(question)
                  << " no: there is no terminal to ask (give --yes to overwrite)\n";
        break;
      }
      messages_ << terminalText(question) << " [y/N] " << std::flush;
      if (const auto line = readAnswerLine(); line && isYes(*line)) {
        answer = MessageAnswer::yes;
      } else if (!line) {
        messages_ << '\n';
      }
      break;
  }
  messages_ << std::flush;
  return answer;
}

// Signals are the only events of a terminal. The cancel runs here, inside
// the batch's yield, exactly where the movie's "cancel" would arrive.
void TerminalDesktop::yield() {
  const int signal = InterruptSignal::received();
  if (signal == 0 || cancelledBy_ != 0 || events_ == nullptr) return;
  cancelledBy_ = signal;
  progress_.clearLine();
  messages_ << "kestra-cli: interrupted; cancelling the conversion\n" << std::flush;
  events_->onCommand("cancel", "");
}

// Files come from the command line only.
std::string TerminalDesktop::openFileDialog(const std::string& /*title*/,
                                            const std::string& /*filter*/) {
  return {};
}

std::string TerminalDesktop::browseForFolder(const std::string& /*title*/,
                                             const std::string& /*initialFolder*/) {
  return std::exchange(nextFolder_, std::string());
}

bool TerminalDesktop::openDocument(const std::string& /*path*/) {
  return false;
}

// The terminal prints each output's path already.
void TerminalDesktop::showInFolder(const std::vector<std::string>& /*paths*/) {}

// The terminal front end runs beside the desktop program, and two of its own
// runs may overlap: each keeps its list and batch to itself, and the hive
// file is shared safely.
bool TerminalDesktop::anotherCopyRunning() {
  return false;
}

std::string TerminalDesktop::programFolder() {
  return runningProgramFolder();
}

void TerminalDesktop::endProcess() {
  throw ProcessEnded{};
}

}  // namespace tonvale::cli
