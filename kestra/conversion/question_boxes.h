#pragma once

#include "kestra/platform/dialogs.h"
#include "kestra/platform/questions.h"

namespace tonvale {

// The window's way with the converter's questions: each is a message box
// under the program's title, in the words of question_texts.h: a question
// mark and Yes/No for the output questions, a warning for a missing file, an
// error for a failure.
class QuestionBoxes final : public Questions {
 public:
  explicit QuestionBoxes(Dialogs& dialogs) : dialogs_(dialogs) {}
  using Questions::ask;
  Answer ask(const Question& question, const std::function<void()>& meanwhile) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace tonvale
