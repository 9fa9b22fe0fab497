/*
 * Measures each path's length with one reused reader, as its sample count divided by its sampling
 * rate.
 */
#include "kestra/conversion/audio_lengths.h"

#include <exception>

#include "audiofile/audio_file.h"

namespace tonvale {

std::vector<double> audioLengths(const std::vector<std::string>& paths,
                                 const std::atomic<bool>& stop) {
  std::vector<double> seconds;
  audio::AudioFile reader;
  for (const std::string& path : paths) {
    if (stop.load()) break;
    double length = 0;
    try {
      reader.openForReading(path);
      // A rate of zero leaves the length at 0 rather than dividing by it; 441000 samples at 44100
      // Hz give 10 seconds.
      if (reader.samplingRate() > 0)
        length = static_cast<double>(reader.length()) / reader.samplingRate();
      reader.close();
    } catch (const std::exception&) {
      // A failed read still adds an entry, so each measured path keeps its place.
      length = 0;
    }
    seconds.push_back(length);
  }
  return seconds;
}

}  // namespace tonvale
