#pragma once

#include <optional>
#include <string>

namespace tonvale::audio {

// ReplayGain 2.0 figures of an MP3 (reference −18 LUFS): the gain in dB that
// brings a track, and the album it belongs to, to the reference, and their
// largest sample values (1.0 is full scale). The album's figures are there
// only where the file is part of an album.
struct ReplayGain {
  double trackGainDb = 0;
  double trackPeak = 0;
  std::optional<double> albumGainDb;
  std::optional<double> albumPeak;

  bool operator==(const ReplayGain&) const = default;
};

inline constexpr double replayGainReferenceLufs = -18.0;

// A gain as its tag holds it: "-3.21 dB", two decimals, a point whatever the
// locale.
[[nodiscard]] std::string replayGainText(double gainDb);
// A peak as its tag holds it: "0.987654", six decimals.
[[nodiscard]] std::string replayPeakText(double peak);

}  // namespace tonvale::audio
