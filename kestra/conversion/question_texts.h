#pragma once

#include <string>

#include "kestra/platform/questions.h"

namespace tonvale {

// The words the converter puts a question in, exactly as its message boxes
// have always said them ("This file ... exits. Do you want to overwrite it
// ?"); the terminal prints the same lines. Failures read as the conversion
// failure message (failure_message.h).
[[nodiscard]] std::string questionText(const Question& question);

// Whether the question offers a choice (yes or no) rather than telling.
[[nodiscard]] bool asksYesOrNo(const Question& question);

}  // namespace tonvale
