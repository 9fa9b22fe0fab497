#pragma once

namespace tonvale {

// The converter's title (the caption of every message box it shows) and its
// version.
inline constexpr const char* programTitle = "Tonvale Converter";
inline constexpr int versionMajor = 7;
inline constexpr int versionMinor = 5;
inline constexpr int versionRevision = 0;

// The registry key under which the converter keeps its settings.
inline constexpr const char* productKeyName = "TonvaleConversion";
inline constexpr const char* productKeyPath = "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion";
inline constexpr const char* settingsKeyPath =
    "HKEY_LOCAL_MACHINE\\Software\\TonvaleConversion\\Settings";

// The movie, beside the program file.
inline constexpr const char* movieFileName = "Corvane.qml";

}  // namespace tonvale
