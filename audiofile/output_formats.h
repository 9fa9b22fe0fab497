#pragma once

#include <string_view>
#include <vector>

#include "audiofile/output_format.h"

namespace tonvale::audio {

// The table of formats the converter writes, MP3 and WAV first. A format is
// added by its row (a registration) and its encoder's own files; every
// consumer (the writer, the jobs, the option panels, kestra-cli) reads the
// table. Rows stay where they are for the life of the process.
[[nodiscard]] std::vector<const OutputFormat*> outputFormats();

// The row of that name, in any letter case; none when no row has it.
[[nodiscard]] const OutputFormat* findOutputFormat(std::string_view name);

// The row whose extension `path` ends in, in any letter case; none when no
// row has it.
[[nodiscard]] const OutputFormat* outputFormatForPath(std::string_view path);

// The first two rows.
[[nodiscard]] const OutputFormat& mp3Format();
[[nodiscard]] const OutputFormat& wavFormat();

// Adds a row after the others, at start-up (or in a test) before any output
// is written; a name or an extension that a row has already is an invalid
// call (5). Returns the row as the table keeps it.
const OutputFormat& registerOutputFormat(OutputFormat format);

// The extensions that can be written, as a message names them: ".mp3 and
// .wav", ".mp3, .wav and .flac".
[[nodiscard]] std::string writableExtensionsText();

}  // namespace tonvale::audio
