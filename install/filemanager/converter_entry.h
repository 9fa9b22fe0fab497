#pragma once

#include <array>

namespace tonvale::install::filemanager {

// What every file manager shows, and for which files.
inline constexpr const char* entryLabel = "Convert to ....";
inline constexpr const char* entryTooltip = "Convert the selected files with Tonvale Converter";
inline constexpr const char* entryIcon = "audio-x-generic";

// The five kinds, by extension (without the dot) and by MIME type. MP1 files
// are audio/mpeg only once our MIME package is installed; the WAV and MP2
// aliases are listed because shared-mime-info's canonical names have changed
// between releases.
inline constexpr std::array<const char*, 5> fileExtensions{"mp3", "mp2", "mp1", "mpg", "wav"};
inline constexpr std::array<const char*, 7> mimeTypes{"audio/mpeg",    "audio/mp2",   "audio/x-mp2",
                                                      "video/mpeg",    "audio/x-wav", "audio/wav",
                                                      "audio/vnd.wave"};

// Every file the installer writes carries this text, and it removes only
// files that do, so a file of the same name that someone else wrote stays.
inline constexpr const char* entryMarker = "tonvale-convert-entry";

// The base name of our files in the folders that file managers read.
inline constexpr const char* entryFileBase = "tonvale-convert";

// Our action in Thunar's shared actions file.
inline constexpr const char* thunarUniqueId = "tonvale-convert-1e8753d1";

// The converter's application entry (desktop file id without ".desktop").
inline constexpr const char* applicationId = "net.tonvale.Kestra";

}  // namespace tonvale::install::filemanager
