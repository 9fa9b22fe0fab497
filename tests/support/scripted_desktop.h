#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "kestra/platform/dialogs.h"
#include "kestra/platform/session.h"
#include "kestra/platform/window_control.h"

namespace tonvale::testing {

// Thrown by ScriptedDesktop::endProcess so that a test sees the process end
// and the stack unwinds. Deliberately not a std::exception: the real end of
// the process cannot be caught, so no handler of the core may swallow it.
struct ProcessEnded {};

struct ShownMessage {
  std::string text;
  MessageButtons buttons;
  MessageIcon icon;
  std::string caption;
};

// A desktop whose person is a script: message boxes and dialogs answer from
// queues (a message box with no scripted answer gets OK or, for Yes/No, No),
// and everything the core asks of it is recorded.
class ScriptedDesktop : public Dialogs, public WindowControl, public Session {
 public:
  std::vector<ShownMessage> messages;
  std::deque<MessageAnswer> messageAnswers;
  std::deque<std::string> openDialogAnswers;                         // empty text: cancelled
  std::vector<std::pair<std::string, std::string>> openDialogCalls;  // title, filter
  std::deque<std::string> folderAnswers;
  std::vector<std::pair<std::string, std::string>> folderCalls;  // title, initial folder
  std::vector<std::string> openedDocuments;
  bool openDocumentSucceeds = false;
  std::vector<std::vector<std::string>> shownInFolder;
  std::vector<std::pair<std::string, std::string>> skins;  // path, part
  std::vector<std::string> splashes;
  int yields = 0;
  int redraws = 0;
  int minimizes = 0;
  int drags = 0;
  bool otherCopyRunning = false;
  std::string folder = "/opt/tonvale";
  std::map<ProgressBar, bool> barVisible{{ProgressBar::pro, false}, {ProgressBar::proAll, false}};
  std::map<ProgressBar, float> barValue{{ProgressBar::pro, 0.0f}, {ProgressBar::proAll, 0.0f}};

  // Runs inside every yield, with the yield's number (1 for the first); this
  // is where a test raises movie commands "while the event loop runs".
  std::function<void(int)> onYield;
  // The yields while the converter waits for an encoder or for a file to
  // open, counted apart: how many there are depends on how fast the machine
  // is.
  int waitingYields = 0;
  std::function<void(int)> onWaitingYield;

  // Runs as each message box shows, before its answer.
  std::function<void(const ShownMessage&)> onMessage;

  // While a box that lets work go on (messageBoxWhile) is open, the person
  // waits with the answer until this says the wait is over, running the
  // box's work a few milliseconds apart meanwhile (at most 30 seconds). By
  // default the answer comes at once.
  std::function<bool()> answerWhen;
  int boxWaits = 0;  // how often such a box ran its work

  MessageAnswer messageBox(const std::string& text, MessageButtons buttons, MessageIcon icon,
                           const std::string& caption) override {
    messages.push_back({text, buttons, icon, caption});
    if (onMessage) onMessage(messages.back());
    if (!messageAnswers.empty()) {
      const MessageAnswer answer = messageAnswers.front();
      messageAnswers.pop_front();
      return answer;
    }
    return buttons == MessageButtons::yesNo ? MessageAnswer::no : MessageAnswer::ok;
  }

  MessageAnswer messageBoxWhile(const std::string& text, MessageButtons buttons, MessageIcon icon,
                                const std::string& caption,
                                const std::function<void()>& meanwhile) override {
    if (answerWhen) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!answerWhen() && std::chrono::steady_clock::now() < giveUp) {
        meanwhile();
        ++boxWaits;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return messageBox(text, buttons, icon, caption);
  }

  void yield() override {
    ++yields;
    if (onYield) onYield(yields);
  }
  void yieldWhileWaiting() override {
    ++waitingYields;
    if (onWaitingYield) onWaitingYield(waitingYields);
  }

  void setProgressVisible(ProgressBar bar, bool visible) override { barVisible[bar] = visible; }
  void setProgressValue(ProgressBar bar, float value) override { barValue[bar] = value; }
  void redrawNow() override { ++redraws; }

  std::string openFileDialog(const std::string& title, const std::string& filter) override {
    openDialogCalls.emplace_back(title, filter);
    if (openDialogAnswers.empty()) return {};
    std::string answer = openDialogAnswers.front();
    openDialogAnswers.pop_front();
    return answer;
  }

  std::string browseForFolder(const std::string& title, const std::string& initialFolder) override {
    folderCalls.emplace_back(title, initialFolder);
    if (folderAnswers.empty()) return {};
    std::string answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }

  bool openDocument(const std::string& path) override {
    openedDocuments.push_back(path);
    return openDocumentSucceeds;
  }

  void showInFolder(const std::vector<std::string>& paths) override {
    shownInFolder.push_back(paths);
  }

  void applySkin(const std::string& path, const std::string& part) override {
    skins.emplace_back(path, part);
  }
  void showSplash(const std::string& path) override { splashes.push_back(path); }
  void minimize() override { ++minimizes; }
  void startWindowDrag() override { ++drags; }
  bool anotherCopyRunning() override { return otherCopyRunning; }
  std::string programFolder() override { return folder; }
  [[noreturn]] void endProcess() override { throw ProcessEnded(); }
};

}  // namespace tonvale::testing
