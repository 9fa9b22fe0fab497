#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonvale::audio {

// The text of one sub-chunk of a WAV file's LIST/INFO chunk ("IPRT"), read
// from the file itself, for the INFO fields libsndfile does not hand over;
// nothing when the file has none. Bytes up to the first NUL, as stored.
[[nodiscard]] std::optional<std::string> riffInfoText(const std::string& path, std::string_view id);

}  // namespace tonvale::audio
