#pragma once

#include <string>

#include "kestra/platform/desktop.h"

namespace tonvale {

// The conversion failure message: "Erro No" + number + " occured." + CR +
// " Error Description " + description, OK only, under the program's title.
[[nodiscard]] std::string failureMessageText(int number, const std::string& description);
void showFailureMessage(Desktop& desktop, int number, const std::string& description);

}  // namespace tonvale
