#pragma once

#include <string>

#include "kestra/platform/dialogs.h"

namespace tonvale {

// The conversion failure message that the batch driver and the jobs show:
// "Erro No5 occured." on the first line, " Error Description " and the
// description on the second, under the program's title with an OK button.
[[nodiscard]] std::string failureMessageText(int number, const std::string& description);

void showFailureMessage(Dialogs& dialogs, int number, const std::string& description);

}  // namespace tonvale
