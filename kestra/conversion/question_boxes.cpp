/*
 * Turns each converter question into one modal message box titled with the program's name, using
 * the words from questionText. When a `meanwhile` callback is given the box goes through
 * messageBoxWhile with it, otherwise through plain messageBox.
 */
#include "kestra/conversion/question_boxes.h"

#include "kestra/conversion/question_texts.h"
#include "kestra/settings/program_identity.h"

namespace tonvale {

Answer QuestionBoxes::ask(const Question& question, const std::function<void()>& meanwhile) {
  const std::string text = questionText(question);
  const auto box = [&](MessageButtons buttons, MessageIcon icon) {
    return meanwhile ? dialogs_.messageBoxWhile(text, buttons, icon, programTitle, meanwhile)
                     : dialogs_.messageBox(text, buttons, icon, programTitle);
  };
  // Only the output questions get Yes/No: a yes maps to overwrite, and any other answer maps to
  // keep.
  if (asksYesOrNo(question)) {
    return box(MessageButtons::yesNo, MessageIcon::question) == MessageAnswer::yes
               ? Answer::overwrite
               : Answer::keep;
  }
  // A notice gets a single OK button and its answer is ignored. A missing source shows a warning
  // icon; every other notice shows an error icon.
  box(MessageButtons::ok,
      std::holds_alternative<SourceMissing>(question) ? MessageIcon::warning : MessageIcon::error);
  return Answer::understood;
}

}  // namespace tonvale
