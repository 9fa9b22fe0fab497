#pragma once

#include <string>
#include <vector>

#include "filetypes/convertible_types.h"

namespace tonvale::install::filemanager {

// What every file manager shows, and for which files.
inline constexpr const char* entryLabel = "Convert to ....";
inline constexpr const char* entryTooltip = "Convert the selected files with Tonvale Converter";
inline constexpr const char* entryIcon = "audio-x-generic";

// The kinds of file the converter reads, by extension (without the dot) and
// by MIME type, from its one table.
inline const std::vector<std::string> fileExtensions = convertibleExtensions();
inline const std::vector<std::string> mimeTypes = convertibleMimeTypes();

// Every file the installer writes carries this text, and it removes only
// files that do, so a file of the same name that someone else wrote stays.
inline constexpr const char* entryMarker = "tonvale-convert-entry";

// The base name of our files in the folders that file managers read.
inline constexpr const char* entryFileBase = "tonvale-convert";

// Our action in Thunar's shared actions file.
inline constexpr const char* thunarUniqueId = "tonvale-convert-1e8753d1";

// The converter's application entry (desktop file id without ".desktop").
inline constexpr const char* applicationId = "org.tonvale.Converter";

}  // namespace tonvale::install::filemanager
