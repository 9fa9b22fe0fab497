#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvale {

// The open dialog's title, as the user sees it; its one filter entry comes
// from the table of convertible types (openDialogFilter).
inline constexpr const char* openDialogTitle = "Open Input Audio or Video File";

// The full paths in the open dialog's result text (GetArrayOfFilenames): one
// full path for a single file, else the folder followed by each chosen name,
// all separated by NUL. A name is joined to its folder with one separator,
// none added when the folder already ends in one (the root "/" gives "/x",
// not "//x"). Empty names are dropped; an empty text gives no path.
[[nodiscard]] std::vector<std::string> filenamesFromDialogResult(std::string_view text);

// The upper bound of an array of texts whose first position is `lowerBound`,
// as a 16-bit position: 0 when the array has no elements or the bound does
// not fit (safeUpperBound).
[[nodiscard]] int safeUpperBound(std::size_t elementCount, int lowerBound);

}  // namespace tonvale
