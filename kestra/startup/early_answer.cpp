/*
 * Answers the help and version flags before anything else starts.
 */
#include "kestra/startup/early_answer.h"

#include <string_view>

#include "kestra/settings/program_identity.h"

namespace tonvale {

std::optional<std::string> earlyAnswer(int argc, const char* const* argv) {
  // The first flag met decides, so "--help --version" prints the usage. Paths are skipped, so a
  // flag anywhere on the line still answers.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
    if (argument == "--version") {
      return "kestra (Tonvale Converter) " + std::to_string(versionMajor) + "." +
             std::to_string(versionMinor) + ".0." + std::to_string(versionRevision) + "\n";
    }
    if (argument == "--help" || argument == "-h") {
      return "Usage: kestra [FILE...]\n"
             "Tonvale Converter's window: WAV, FLAC, AIFF, CAF, W64, RF64, Ogg Vorbis and Opus\n"
             "files become MP3 files, MPEG audio files (MP3, MP2, MP1, MPG) become WAV files.\n"
             "The files named here are listed (a folder brings the files inside it); when the\n"
             "window is open already, they are handed to it.\n"
             "\n"
             "  -h, --help     show this help and end\n"
             "      --version  show the version and end\n"
             "\n"
             "The settings are in $TONVALE_REGISTRY, else ~/.config/tonvale/registry.reg.\n"
             "kestra-cli converts on the terminal, without a window (kestra-cli --help).\n";
    }
  }
  // No flag found, so the caller goes on to start the converter.
  return std::nullopt;
}

}  // namespace tonvale
