#include "cli/terminal_desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "cli/interrupt_signal.h"
#include "cli/program_folder.h"
#include "cli/terminal_streams.h"
#include "common/text_case.h"
#include "kestra/conversion/question_texts.h"

namespace tonvale::cli {
namespace {

bool isYes(std::string_view said) {
  std::string answer = asciiLowerCase(said);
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

// The core's own message boxes (a settings file that could not be read, the
// MP3 tables' complaint) are told; none of them asks.
MessageAnswer TerminalDesktop::messageBox(const std::string& text, MessageButtons buttons,
                                          MessageIcon /*icon*/, const std::string& /*caption*/) {
  progress_.clearLine();
  messages_ << terminalText(text) << '\n' << std::flush;
  return buttons == MessageButtons::yesNo ? MessageAnswer::no : MessageAnswer::ok;
}

Answer TerminalDesktop::ask(const Question& question, const std::function<void()>& meanwhile) {
  progress_.clearLine();
  const std::string text = questionText(question);
  if (asksYesOrNo(question))
    return answerOverwrite(text, meanwhile) ? Answer::overwrite : Answer::keep;
  messages_ << terminalText(text) << '\n' << std::flush;
  return Answer::understood;
}

// Both questions of the converter are whether to overwrite a file at an
// output's name: one there before, or one that appeared while it converted.
bool TerminalDesktop::answerOverwrite(const std::string& question,
                                      const std::function<void()>& meanwhile) {
  bool answer = false;
  switch (overwrite_) {
    case OverwritePolicy::yes:
      messages_ << terminalText(question) << " yes (--yes)\n";
      answer = true;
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
      // The files below go on meanwhile; their bar waits for the answer.
      progress_.hold(true);
      if (const auto line = readAnswerLine(meanwhile); line && isYes(*line)) {
        answer = true;
      } else if (!line) {
        messages_ << '\n';
      }
      progress_.hold(false);
      break;
  }
  messages_ << std::flush;
  return answer;
}

// Signals are the only events of a terminal. The cancel runs here, inside
// the batch's yield, where a window's Cancel button would arrive.
void TerminalDesktop::yield() {
  const int signal = InterruptSignal::received();
  if (signal == 0 || cancelledBy_ != 0 || !cancel_) return;
  cancelledBy_ = signal;
  progress_.clearLine();
  messages_ << "kestra-cli: interrupted; cancelling the conversion\n" << std::flush;
  cancel_();
}

// Files come from the command line only.
std::string TerminalDesktop::openFileDialog(const std::string& /*title*/,
                                            const std::string& /*filter*/) {
  return {};
}

// The output folder comes from the command line (-o).
std::string TerminalDesktop::browseForFolder(const std::string& /*title*/,
                                             const std::string& /*initialFolder*/) {
  return {};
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

// Nothing in the terminal's run ends the process from inside the core: the
// settings are stored without a quit.
void TerminalDesktop::endProcess() {
  std::exit(1);
}

}  // namespace tonvale::cli
