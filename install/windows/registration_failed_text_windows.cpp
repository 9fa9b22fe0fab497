#include "install/handler_registration.h"

namespace tonvale::install {

// The file classes and the class list live in the machine's part of the
// registry, which only an administrator may change.
const char* const registrationFailedText =
    "Error 70: The right-click context menus could not be set, because the registry could not be "
    "written. Run the setup again as an administrator.";

}  // namespace tonvale::install
