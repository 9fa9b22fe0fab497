#pragma once

namespace tonvale::install {

// The caption of every message box the installer shows.
inline constexpr const char* programTitle = "installProject";

inline constexpr const char* productKeyName = "TonvaleConversion";

// The product's context-menu handler, a shell extension that lives outside
// this program; we only attach it to file classes.
inline constexpr const char* handlerClassId = "{1E8753D1-1CA7-4441-A754-7195EB16B253}";

// Where the list of hooked file classes is kept. Deliberately not the
// converter's settings key (that one has no "Company"), and neither program
// creates it: the product's setup does, or nothing is remembered.
inline constexpr const char* listKeyPath =
    "HKEY_LOCAL_MACHINE\\Software\\Company\\TonvaleConversion\\Settings";

}  // namespace tonvale::install
