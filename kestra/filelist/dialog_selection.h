#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvale {

// The open dialog's title and its one filter entry, as the user sees them.
inline constexpr const char* openDialogTitle = "Open Input Audio or Video File";
inline constexpr const char* openDialogFilter =
    "All Supported files (*.wav;*.mp1;*.mp2;*.mp3;*.mpg;)|*.wav;*.mp1;*.mp2;*.mp3;*.mpg;|";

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
