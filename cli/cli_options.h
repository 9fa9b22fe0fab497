#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/progress_renderer.h"
#include "cli/terminal_desktop.h"

namespace tonvale::cli {

// What the command line asks for. The MP3 values are already what the
// movie's panels store: a preset number, table indexes, a channel mode.
struct CliOptions {
  std::vector<std::string> files;
  std::optional<std::string> outputFolder;
  bool besideSources = false;
  std::optional<std::int16_t> preset;
  std::optional<std::int16_t> bitrateIndex;
  std::optional<std::int16_t> samplingIndex;
  std::optional<std::int16_t> channelMode;
  std::optional<std::int16_t> encoderQuality;  // 0 best ... 9 fastest
  std::optional<bool> cdQuality;               // false: the source's own format
  std::optional<bool> normalize;
  std::optional<std::int16_t> normalizeLevel;  // percent, with normalize
  std::optional<bool> loudness;                // normalise WAV and MP3 output to a loudness
  std::optional<std::int16_t> loudnessTarget;  // LUFS, with loudness
  std::optional<std::string> replayGain;       // "off", "track" or "album"
  OverwritePolicy overwrite = OverwritePolicy::ask;
  bool save = false;
  bool quiet = false;
  bool listPresets = false;
  std::optional<int> threads;  // MP3 encoders for one file; none: one per core

  [[nodiscard]] bool changesMp3Options() const {
    return preset || bitrateIndex || samplingIndex || channelMode || encoderQuality;
  }
  [[nodiscard]] bool changesWavOptions() const { return cdQuality || normalize; }
  [[nodiscard]] bool changesLoudnessOptions() const { return loudness || replayGain.has_value(); }
};

// Exit status of a run that ends before converting: 0 after --help or
// --version, 2 for a usage error.
struct EarlyExit {
  int status;
};

inline constexpr int usageErrorStatus = 2;

// Parses the arguments; help, the version and usage errors are written to
// `out` and `err` here.
[[nodiscard]] std::variant<CliOptions, EarlyExit> parseCliOptions(int argc, const char* const* argv,
                                                                  std::ostream& out,
                                                                  std::ostream& err);

[[nodiscard]] std::string versionText();

}  // namespace tonvale::cli
