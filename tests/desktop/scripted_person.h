#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kestra/desktop/person.h"

namespace tonvale::testing {

// The person in front of the Qt host, played by a script: dialogs answer
// from queues (an empty queue cancels), message boxes from `answers` (else OK
// or No), and everything asked is recorded.
struct ScriptedPerson : desktop::Person {
  struct Message {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
    std::string caption;
  };
  std::vector<Message> messages;
  std::deque<MessageAnswer> answers;
  std::deque<std::vector<std::string>> fileChoices;
  std::vector<std::pair<std::string, std::vector<desktop::FileFilter>>> fileDialogs;
  std::deque<std::string> folderChoices;
  std::vector<std::pair<std::string, std::string>> folderDialogs;
  // Runs while a file dialog is open, as the person's hand would.
  std::function<void()> whileChoosingFiles;

  MessageAnswer answerMessage(const std::string& text, MessageButtons buttons, MessageIcon icon,
                              const std::string& caption) override {
    messages.push_back({text, buttons, icon, caption});
    if (!answers.empty()) {
      const MessageAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return buttons == MessageButtons::yesNo ? MessageAnswer::no : MessageAnswer::ok;
  }

  std::vector<std::string> chooseFiles(const std::string& title,
                                       const std::vector<desktop::FileFilter>& filters) override {
    fileDialogs.emplace_back(title, filters);
    if (whileChoosingFiles) whileChoosingFiles();
    if (fileChoices.empty()) return {};
    std::vector<std::string> chosen = fileChoices.front();
    fileChoices.pop_front();
    return chosen;
  }

  std::string chooseFolder(const std::string& title, const std::string& initialFolder) override {
    folderDialogs.emplace_back(title, initialFolder);
    if (folderChoices.empty()) return {};
    std::string chosen = folderChoices.front();
    folderChoices.pop_front();
    return chosen;
  }
};

}  // namespace tonvale::testing
