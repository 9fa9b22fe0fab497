#include "audiofile/tags/replay_gain.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tonvale::audio {
namespace {

std::string fixed(double value, int decimals) {
  // A value that rounds to zero is written without a minus sign.
  const double scale = std::pow(10.0, decimals);
  if (std::round(value * scale) == 0) value = 0;
  std::array<char, 64> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  return std::string(text.data(), result.ptr);
}

}  // namespace

std::string replayGainText(double gainDb) {
  return fixed(gainDb, 2) + " dB";
}

std::string replayPeakText(double peak) {
  return fixed(peak, 6);
}

}  // namespace tonvale::audio
