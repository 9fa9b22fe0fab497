#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audiofile/audio_writer.h"
#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

class TemporaryOutput;

// An option of a format's own, a whole number in a range: an Opus bit rate
// in kbit/s, a FLAC compression level.
struct FormatOption {
  std::string name;
  int lowest = 0;
  int highest = 0;
  int fallback = 0;  // what an output gets when no value was chosen
};

// What an output's encoder is given: the MP3 encoder settings (the MP3
// row's), and every other row's own options by name.
struct EncoderChoices {
  Mp3EncoderSettings mp3;
  std::map<std::string, int, std::less<>> values;

  // The value chosen for `option`, brought into its range; its fallback when
  // none was chosen.
  [[nodiscard]] int valueOf(const FormatOption& option) const;
};

// The samples an output is written from. `expectedFrames`: how many frames
// it will be given, 0 when that is not known.
struct OutputStream {
  int samplingRate = 0;
  int channels = 0;
  std::int64_t expectedFrames = 0;
};

// One kind of file the converter writes: a row of the table of output
// formats (output_formats.h). Its encoder writes into the temporary output
// that becomes the destination on commit, so every format goes the same
// way into place. A format that leaves a capability out has no function
// for it.
struct OutputFormat {
  std::string name;       // as the settings and kestra-cli name it: "mp3"
  std::string extension;  // of the output path, lower case, with the dot: ".mp3"
  std::string title;      // as a row names it: "MP3"
  // The WAV panel's options (CD quality, the peak's level) apply.
  bool takesWavOptions = false;
  // ReplayGain figures travel as tags of the output.
  bool carriesReplayGain = false;
  // A cover picture travels into the output.
  bool carriesCover = false;
  std::vector<FormatOption> options;

  // Opens the encoder on `output`, with the tags it carries.
  std::function<std::unique_ptr<AudioWriter>(TemporaryOutput& output, const EncoderChoices&,
                                             const OutputStream&, const TagSet&)>
      openWriter;
  // In plain words what it writes from `stream`: "160 kbit/s CBR, 22,050 Hz,
  // mono".
  std::function<std::string(const EncoderChoices&, const OutputStream&)> describe;
  // How many channels it keeps of an input of `channels` at `rate` Hz; none:
  // all of them.
  std::function<int(const EncoderChoices&, int rate, int channels)> keptChannels{};
  // The tag fields it holds only cut short; none: every field whole.
  std::function<std::vector<TagField>(const TagSet&)> shortenedTags{};
  // How much its encoder changes the loudness of `samples` (interleaved, as
  // kept, at `rate` Hz), in LU; none: the format keeps the samples as they
  // are.
  std::function<double(const EncoderChoices&, int rate, int channels, std::span<const float>)>
      loudnessChange{};
};

}  // namespace tonvale::audio
