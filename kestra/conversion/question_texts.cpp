/*
 * Maps each kind of Question to its message text by visiting the variant with Texts, and says
 * which kinds expect a yes-or-no answer.
 */
#include "kestra/conversion/question_texts.h"

#include "kestra/conversion/failure_message.h"

namespace tonvale {
namespace {

// Has one overload per alternative of the Question variant. std::visit does not compile unless
// every alternative has one, so a new question kind needs its text added here.
struct Texts {
  std::string operator()(const OutputExists& question) const {
    return "This file " + question.output + " exits. Do you want to overwrite it ?";
  }
  std::string operator()(const OutputAppeared& question) const {
    return "This file " + question.output +
           " appeared while the conversion ran. Do you want to overwrite it ?";
  }
  std::string operator()(const SourceMissing& question) const {
    return "This file " + question.source + " can't found ";
  }
  // Both failure kinds share the failure message built from their number and description.
  std::string operator()(const FileFailed& question) const {
    return failureMessageText(question.number, question.description);
  }
  std::string operator()(const BatchStalled& question) const {
    return failureMessageText(question.number, question.description);
  }
};

}  // namespace

std::string questionText(const Question& question) {
  return std::visit(Texts{}, question);
}

// Only these two kinds count as a choice, which matches the Yes/No branch in QuestionBoxes::ask.
bool asksYesOrNo(const Question& question) {
  return std::holds_alternative<OutputExists>(question) ||
         std::holds_alternative<OutputAppeared>(question);
}

}  // namespace tonvale
