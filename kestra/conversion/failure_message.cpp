/*
 * Builds the failure text from an error number and its description, and shows that text in an
 * error message box with an OK button under the program's title.
 */
#include "kestra/conversion/failure_message.h"

#include "kestra/settings/program_identity.h"

namespace tonvale {

std::string failureMessageText(int number, const std::string& description) {
  return "Erro No" + std::to_string(number) + " occured." + "\r" + " Error Description " +
         description;
}

void showFailureMessage(Dialogs& dialogs, int number, const std::string& description) {
  dialogs.messageBox(failureMessageText(number, description), MessageButtons::ok,
                     MessageIcon::error, programTitle);
}

}  // namespace tonvale
