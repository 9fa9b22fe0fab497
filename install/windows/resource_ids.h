#pragma once

// The resources install.exe carries (install.rc); plain defines, because the
// resource compiler reads this file too.
#define TONVALE_INSTALL_ICON 1
#define TONVALE_HOWTO_PICTURE 2
