/*
 * Picks a source's output format from its extension: a source whose job is MP3 encoding becomes
 * MP3, and every other source becomes WAV.
 */
#include "kestra/conversion/output_format_choice.h"

#include "audiofile/output_formats.h"
#include "filetypes/convertible_types.h"
#include "kestra/platform/file_system.h"

namespace tonvale {

const audio::OutputFormat& outputFormatFor(std::string_view sourcePath,
                                           const Settings& /*settings*/) {
  const ConversionJob job = jobForExtension(file_system::extensionName(sourcePath));
  return job == ConversionJob::encodeToMp3 ? audio::mp3Format() : audio::wavFormat();
}

}  // namespace tonvale
