#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestra/settings/settings.h"

namespace tonvale::cli {

// When the custom MP3 settings ask for a bit rate the encoder cannot write
// at their sampling frequency, what it writes instead: "320 kbit/s is not
// possible at 22,050 Hz; the MP3 files are written at 160 kbit/s". Nothing
// for a preset or settings it honours.
[[nodiscard]] std::optional<std::string> unhonouredMp3Choice(const Settings& settings);

// Whether any of the files becomes an MP3 (by its extension, as the batch
// chooses its job).
[[nodiscard]] bool listsFilesToEncode(const std::vector<std::string>& files);

}  // namespace tonvale::cli
