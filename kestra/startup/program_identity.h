#pragma once

namespace tonvale {

// The converter's title (the caption of every message box it shows) and its
// version.
inline constexpr const char* programTitle = "Tonvale Converter";
inline constexpr int versionMajor = 7;
inline constexpr int versionMinor = 5;
inline constexpr int versionRevision = 0;

}  // namespace tonvale
