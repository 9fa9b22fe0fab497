#include "install/handler_registration.h"

namespace tonvale::install {

// The hive is a file of the user's: a folder or file that cannot be written
// is the usual cause.
const char* const registrationFailedText =
    "Error 75: The right-click context menus could not be set, because the registry could not be "
    "written. Check that the registry file and its folder can be written, then run the setup "
    "again.";

}  // namespace tonvale::install
