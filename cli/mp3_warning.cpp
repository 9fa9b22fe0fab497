/*
 * Warns about custom MP3 settings the encoder will not follow, and tells whether any listed file
 * will be encoded to MP3. The stored indices are looked up in the core's tables, the encoder is
 * asked which bit rate it would really write, and a message is made only when that differs from
 * the one asked.
 */
#include "cli/mp3_warning.h"

#include <algorithm>
#include <cstdlib>

#include "audiofile/mp3_description.h"
#include "common/text_conversion.h"
#include "filetypes/convertible_types.h"
#include "kestra/conversion/mp3_index_tables.h"
#include "kestra/platform/file_system.h"

namespace tonvale::cli {
namespace {

template <typename Table>
std::optional<int> entry(const Table& table, int index) {
  // The sign is dropped, so index -2 reads position 2; a position past the end gives nullopt.
  const auto position = static_cast<std::size_t>(std::abs(index));
  if (position >= table.size()) return std::nullopt;
  return table[position];
}

}  // namespace

std::optional<std::string> unhonouredMp3Choice(const Settings& settings) {
  // A preset number of 1 or more, or a negative sampling index, means the custom values are not in
  // use.
  if (settings.mp3PresetType >= 1 || settings.mp3SamplingFreq < 0) return std::nullopt;
  const auto rate = entry(samplingFrequencyTable, settings.mp3SamplingFreq);
  const auto kbps = entry(bitrateTable, settings.mp3BitRateQuality);
  // An index outside either table gives no warning.
  if (!rate || !kbps) return std::nullopt;
  audio::Mp3EncoderSettings custom;
  custom.setSamplingFrequency(*rate);
  custom.setBitrate(*kbps);
  const int written = audio::customBitrateWritten(custom, *rate);
  // No message when the written rate is the one asked for.
  if (written == *kbps) return std::nullopt;
  return std::to_string(*kbps) + " kbit/s is not possible at " + groupedNumberText(*rate) +
         " Hz; the MP3 files are written at " + std::to_string(written) + " kbit/s";
}

bool listsFilesToEncode(const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(), [](const std::string& file) {
    // The job is chosen from the extension alone, as the batch does.
    return jobForExtension(file_system::extensionName(file)) == ConversionJob::encodeToMp3;
  });
}

}  // namespace tonvale::cli
