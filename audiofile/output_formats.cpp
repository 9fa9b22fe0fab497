/*
 * Keeps a process-wide table of output formats, seeded with MP3 then WAV and grown by
 * registration, and looks rows up by name, by path and by position. The Table is built on first
 * use. Its mutex guards the deque while row pointers are copied out or a row is added. Appending
 * to a deque moves no element, so every pointer handed out keeps pointing at its row.
 */
#include "audiofile/output_formats.h"

#include <deque>
#include <mutex>
#include <string>

#include "audiofile/audio_errors.h"
#include "audiofile/mp3_output_format.h"
#include "audiofile/wav_output_format.h"
#include "common/run_time_error.h"
#include "common/text_case.h"

namespace tonvale::audio {
namespace {

// The rows in the order they were added; a deque, so that a row stays where
// it is while others join.
struct Table {
  std::mutex lock;
  std::deque<OutputFormat> rows;

  Table() {
    rows.push_back(mp3OutputFormat());
    rows.push_back(wavOutputFormat());
  }
};

Table& table() {
  static Table rows;
  return rows;
}

}  // namespace

int EncoderChoices::valueOf(const FormatOption& option) const {
  const auto chosen = values.find(option.name);
  // A stored value outside the range is pulled to the nearer end: for 0..10, 14 gives 10 and -3
  // gives 0, while a missing value gives the fallback unclamped.
  if (chosen == values.end()) return option.fallback;
  if (chosen->second < option.lowest) return option.lowest;
  if (chosen->second > option.highest) return option.highest;
  return chosen->second;
}

std::vector<const OutputFormat*> outputFormats() {
  Table& rows = table();
  const std::lock_guard guard(rows.lock);
  std::vector<const OutputFormat*> all;
  for (const OutputFormat& row : rows.rows) all.push_back(&row);
  return all;
}

const OutputFormat* findOutputFormat(std::string_view name) {
  const std::string wanted = asciiLowerCase(name);
  for (const OutputFormat* row : outputFormats())
    if (row->name == wanted) return row;
  return nullptr;
}

const OutputFormat* outputFormatForPath(std::string_view path) {
  // The file's own name: ".mp3" alone names a hidden file, not an MP3.
  const std::size_t folderEnd = path.find_last_of("/\\");
  const std::string name =
      asciiLowerCase(folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1));
  for (const OutputFormat* row : outputFormats())
    if (name.ends_with(row->extension) && name.size() > row->extension.size()) return row;
  return nullptr;
}

const OutputFormat& mp3Format() {
  return table().rows[0];
}

const OutputFormat& wavFormat() {
  return table().rows[1];
}

const OutputFormat& registerOutputFormat(OutputFormat format) {
  Table& rows = table();
  const std::lock_guard guard(rows.lock);
  format.name = asciiLowerCase(format.name);
  format.extension = asciiLowerCase(format.extension);
  for (const OutputFormat& row : rows.rows) {
    // Both keys were lower-cased above, so "MP3" or ".MP3" clashes with the built-in row and
    // throws before anything is added.
    if (row.name == format.name || row.extension == format.extension)
      throwAudioError(error_number::invalidCall, "The output format \"" + format.name + "\" (" +
                                                     format.extension + ") is there already.");
  }
  return rows.rows.emplace_back(std::move(format));
}

std::string writableExtensionsText() {
  const std::vector<const OutputFormat*> rows = outputFormats();
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += i + 1 == rows.size() ? " and " : ", ";
    text += rows[i]->extension;
  }
  return text;
}

}  // namespace tonvale::audio
