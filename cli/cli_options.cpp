/*
 * Turns the kestra-cli command line into CliOptions, or into an EarlyExit with the status to end
 * with. CLI11 parses values that need no further check straight into CliOptions, and values that
 * must be checked against the MP3 tables or a range into RawOptions. finish() then converts those
 * raw values, rejects combinations CLI11 cannot express, such as a preset beside custom MP3
 * values, makes the output folder absolute and requires files. A failure in either stage becomes
 * status 2 with a message on `err`, while --help and --version end with status 0.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "cli/mp3_choices.h"
#include "common/utf8_path.h"
#include "kestra/settings/program_identity.h"
#include "kestra/settings/settings_table.h"

namespace tonvale::cli {
namespace {

// The text --help prints above the option list.
constexpr const char* description =
    "Tonvale Converter on the terminal: WAV, FLAC, AIFF, CAF, W64, RF64, Ogg Vorbis\n"
    "and Opus files are encoded to MP3, MPEG audio files (MP3, MP2, MP1, MPG) are\n"
    "decoded to WAV. Without options the settings stored by\n"
    "the desktop program apply; the options change them for this run only, unless\n"
    "--save stores them.";

// The raw values as typed, checked against the tables after parsing so that
// a refusal can list what is allowed.
struct RawOptions {
  // Every optional stays empty and every flag false when its option is absent, so finish() leaves
  // the matching CliOptions field untouched and the stored settings keep applying.
  std::optional<std::string> preset;
  std::optional<int> bitrate;
  std::optional<int> rate;
  bool mono = false;
  bool stereo = false;
  bool jointStereo = false;
  bool yes = false;
  bool no = false;
  bool cdQuality = false;
  bool original = false;
  std::optional<int> normalize;
  bool noNormalize = false;
  std::optional<int> loudness;
  bool noLoudness = false;
  std::optional<std::string> replayGain;
};

// A plain struct, not a std::exception, caught only by parseCliOptions, which turns it into the
// usage-error status.
struct UsageError {
  std::string message;
};

// Returns the position of `value` in `table`. For example, `-b 129`, if 129 is not in the bit-rate
// table, is refused with "129 kbit/s is not a bit rate the MP3 options offer; allowed: …" and the
// table's values.
std::int16_t checkedIndex(const std::vector<TableEntry>& table, int value, const char* what,
                          const char* unit) {
  const auto index = indexOf(table, value);
  if (!index) {
    throw UsageError{std::to_string(value) + " " + unit + " is not a " + what +
                     " the MP3 options offer; allowed: " + allowedValuesText(table)};
  }
  return *index;
}

// std::filesystem::absolute joins a relative path to the working directory, and lexically_normal
// removes "." and ".." parts without touching the disk.
std::string absolutePath(const std::string& path) {
  return utf8FromPath(std::filesystem::absolute(pathFromUtf8(path)).lexically_normal());
}

// Runs after CLI11 has parsed. The preset check needs the bit rate, rate and channel values
// converted first, and the folder check runs after every option check.
void finish(CliOptions& options, const RawOptions& raw) {
  if (raw.preset) {
    // An empty result means the text names no known preset.
    options.preset = presetNumberFor(*raw.preset);
    if (!options.preset) {
      throw UsageError{"\"" + *raw.preset + "\" is not a preset; allowed: " + presetNamesText() +
                       ", or a number from --list-presets"};
    }
  }
  if (raw.bitrate)
    options.bitrateIndex = checkedIndex(bitrateChoices(), *raw.bitrate, "bit rate", "kbit/s");
  if (raw.rate)
    options.samplingIndex =
        checkedIndex(samplingFrequencyChoices(), *raw.rate, "sampling frequency", "Hz");
  // CLI11's excludes() lets at most one of these three flags be set, so their order does not
  // matter.
  if (raw.mono) options.channelMode = channelModeFor(ChannelChoice::mono);
  if (raw.stereo) options.channelMode = channelModeFor(ChannelChoice::stereo);
  if (raw.jointStereo) options.channelMode = channelModeFor(ChannelChoice::jointStereo);
  // A preset decides everything itself; custom values beside it would be
  // silently ignored by the encoder.
  if (options.preset.value_or(0) >= 1 && (options.bitrateIndex || options.samplingIndex ||
                                          options.channelMode || options.encoderQuality)) {
    throw UsageError{"--preset " + *raw.preset +
                     " sets the bit rate, rate, channels and quality itself; leave out -b, -r, "
                     "--mono, --stereo, --joint-stereo and --quality, or use --preset custom"};
  }
  // --cd-quality and --original exclude each other; with neither, the stored choice stays.
  if (raw.cdQuality) options.cdQuality = true;
  if (raw.original) options.cdQuality = false;
  if (raw.normalize) {
    options.normalize = true;
    // CLI11 has already kept the value within 1 to 100, so the narrowing cast keeps it unchanged.
    options.normalizeLevel = static_cast<std::int16_t>(*raw.normalize);
  }
  if (raw.noNormalize) options.normalize = false;
  if (raw.loudness) {
    // Checked here rather than with CLI::Range, so that the message states the bounds from the
    // shared constants.
    if (*raw.loudness < lowestLoudnessTarget || *raw.loudness > highestLoudnessTarget) {
      throw UsageError{"--loudness " + std::to_string(*raw.loudness) +
                       ": the target loudness must be from " +
                       std::to_string(lowestLoudnessTarget) + " to " +
                       std::to_string(highestLoudnessTarget) + " LUFS"};
    }
    options.loudness = true;
    options.loudnessTarget = static_cast<std::int16_t>(*raw.loudness);
  }
  if (raw.noLoudness) options.loudness = false;
  if (raw.replayGain) {
    const std::optional<ReplayGainMode> mode = replayGainModeNamed(*raw.replayGain);
    if (!mode) {
      throw UsageError{"--replaygain " + *raw.replayGain +
                       ": the choices are off, track and album"};
    }
    // Stores the mode's own name, not the text as typed.
    options.replayGain = std::string(replayGainModeName(*mode));
  }
  // -y and -n exclude each other; with neither, the policy stays at ask.
  if (raw.yes) options.overwrite = OverwritePolicy::yes;
  if (raw.no) options.overwrite = OverwritePolicy::no;

  if (options.outputFolder) {
    std::error_code error;
    // The error_code overload does not throw. An unreadable path and a path that is not a folder
    // are refused alike.
    if (!std::filesystem::is_directory(pathFromUtf8(*options.outputFolder), error)) {
      throw UsageError{"the output folder " + *options.outputFolder + " does not exist"};
    }
    options.outputFolder = absolutePath(*options.outputFolder);
  }
  // --save or --list-presets alone is a complete request without files.
  if (options.files.empty() && !options.save && !options.listPresets) {
    throw UsageError{"no files to convert (see --help)"};
  }
}

}  // namespace

std::string versionText() {
  return std::to_string(versionMajor) + "." + std::to_string(versionMinor) + ".0." +
         std::to_string(versionRevision);
}

std::variant<CliOptions, EarlyExit> parseCliOptions(int argc, const char* const* argv,
                                                    std::ostream& out, std::ostream& err) {
  CliOptions options;
  RawOptions raw;
  CLI::App app(description, "kestra-cli");
  // CLI11 reports --version, like --help, by throwing a ParseError, which app.exit below turns
  // into printed text and status 0.
  app.set_version_flag("--version", "kestra-cli " + versionText());
  // A positional that collects every argument not taken by an option, in the order given.
  app.add_option("FILE", options.files, "files to convert, in this order");
  auto* output = app.add_option("-o,--output-dir", options.outputFolder,
                                "write every output into DIR instead of beside its source")
                     ->type_name("DIR");
  // Given together with -o, this is a parse error rather than one silently overriding the other.
  app.add_flag("--beside-sources", options.besideSources,
               "write each output beside its source (undoes a saved -o)")
      ->excludes(output);
  app.add_option("--preset", raw.preset, "MP3 preset by name or number (see --list-presets)")
      ->type_name("NAME|NUMBER");
  app.add_option("-b,--bitrate", raw.bitrate, "MP3 bit rate in kbit/s")->type_name("KBPS");
  app.add_option("-r,--rate", raw.rate, "MP3 sampling frequency in Hz")->type_name("HZ");
  auto* mono = app.add_flag("--mono", raw.mono, "MP3 in one channel");
  auto* stereo = app.add_flag("--stereo", raw.stereo, "MP3 in two independent channels");
  auto* joint = app.add_flag("--joint-stereo", raw.jointStereo, "MP3 in joint stereo");
  mono->excludes(stereo)->excludes(joint);
  stereo->excludes(joint);
  // Goes straight into CliOptions, because CLI::Range already limits it to 0 to 9.
  app.add_option("--quality", options.encoderQuality,
                 "MP3 encoder quality of the custom settings, 0 best (slowest) to 9 fastest")
      ->type_name("0-9")
      ->check(CLI::Range(0, 9));
  auto* cd = app.add_flag("--cd-quality", raw.cdQuality,
                          "WAV output at 44,100 Hz, 16-bit, stereo, whatever the source");
  app.add_flag("--original", raw.original, "WAV output at the source's own rate and channels")
      ->excludes(cd);
  auto* normalize =
      app.add_option("--normalize", raw.normalize,
                     "WAV output with its loudest peak at PERCENT of full scale (1-100)")
          ->type_name("PERCENT")
          ->check(CLI::Range(1, 100));
  app.add_flag("--no-normalize", raw.noNormalize, "WAV output at the decoded level")
      ->excludes(normalize);
  auto* loudness =
      app.add_option("--loudness", raw.loudness,
                     "WAV and MP3 output at an integrated loudness of LUFS (-31 to -5), its true "
                     "peak kept at -1 dBTP or below; for WAV output in place of --normalize")
          ->type_name("LUFS");
  app.add_flag("--no-loudness", raw.noLoudness, "WAV and MP3 output at the source's loudness")
      ->excludes(loudness);
  app.add_option("--replaygain", raw.replayGain,
                 "ReplayGain tags in MP3 output, the audio untouched: off, track, or album "
                 "(the files of one folder are one album)")
      ->type_name("off|track|album");
  auto* yes = app.add_flag("-y,--yes", raw.yes, "overwrite existing outputs without asking");
  app.add_flag("-n,--no", raw.no, "never overwrite existing outputs, without asking")
      ->excludes(yes);
  app.add_flag("--save", options.save,
               "store the options given here as the settings of later runs and of the "
               "desktop program");
  app.add_flag("-q,--quiet", options.quiet, "no progress display (messages still show)");
  app.add_option("--threads", options.threads,
                 "MP3 encoders working on one file at once (default: one per core; 1: a "
                 "single encoder)")
      ->type_name("N")
      ->check(CLI::Range(1, 256));
  app.add_flag("--list-presets", options.listPresets, "list the MP3 presets and exit");
  app.footer(
      "Exit status: 0 when every file was converted or kept at your answer (--no),\n"
      "1 when a file failed, was missing, was not written because its output would\n"
      "replace a listed file or another output, or was not reached, or when the\n"
      "paths named held nothing to convert; 2 for a usage error, 128 + the signal's\n"
      "number when interrupted.");

  try {
    app.parse(argc, argv);
    finish(options, raw);
  } catch (const CLI::ParseError& error) {
    // app.exit prints help and version text to `out` and errors to `err`. Its nonzero codes all
    // collapse to the one usage status.
    const int status = app.exit(error, out, err);
    return EarlyExit{status == 0 ? 0 : usageErrorStatus};
  } catch (const UsageError& error) {
    err << "kestra-cli: " << error.message << '\n';
    return EarlyExit{usageErrorStatus};
  }
  return options;
}

}  // namespace tonvale::cli
