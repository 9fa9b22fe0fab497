#include "audiofile/tags/replay_gain_frames.h"

#include <string>
#include <string_view>
#include <utility>

#include "audiofile/tags/id3v2_frames.h"

namespace tonvale::audio {
namespace {

// A user-defined text frame in ISO 8859-1: the description, a 0, the value.
std::vector<unsigned char> txxxFrame(std::string_view description, const std::string& value) {
  std::string body(1, '\0');
  body += description;
  body += '\0';
  body += value;
  return id3v2Frame("TXXX", std::vector<unsigned char>(body.begin(), body.end()));
}

}  // namespace

std::vector<unsigned char> withReplayGainFrames(std::vector<unsigned char> tag,
                                                const ReplayGain& gain) {
  // Added in reverse, each in front of the last, so that they stand in the
  // usual order.
  if (gain.albumGainDb && gain.albumPeak) {
    tag = withId3v2Frame(std::move(tag),
                         txxxFrame("REPLAYGAIN_ALBUM_PEAK", replayPeakText(*gain.albumPeak)));
    tag = withId3v2Frame(std::move(tag),
                         txxxFrame("REPLAYGAIN_ALBUM_GAIN", replayGainText(*gain.albumGainDb)));
  }
  tag = withId3v2Frame(std::move(tag),
                       txxxFrame("REPLAYGAIN_TRACK_PEAK", replayPeakText(gain.trackPeak)));
  return withId3v2Frame(std::move(tag),
                        txxxFrame("REPLAYGAIN_TRACK_GAIN", replayGainText(gain.trackGainDb)));
}

}  // namespace tonvale::audio
