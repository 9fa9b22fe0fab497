/*
 * Keeps the one table of file kinds the converter reads and answers every question about them by
 * walking its rows in order. Lookups by extension or by content return the first matching row, so
 * row order decides which extension stands for a content. The list functions feed the installer,
 * the desktop entry and the open dialog from the same rows.
 */
#include "filetypes/convertible_types.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/text_case.h"

namespace tonvale {
namespace {

// MP1 files are audio/mpeg only where the installer's MIME package says so.
constexpr std::array table{
    ConvertibleType{"mp3", ConversionJob::decodeToWav, "audio/mpeg"},
    ConvertibleType{"mp2", ConversionJob::decodeToWav, "audio/mp2;audio/x-mp2"},
    ConvertibleType{"mp1", ConversionJob::decodeToWav, "audio/mpeg"},
    ConvertibleType{"mpg", ConversionJob::decodeToWav, "video/mpeg"},
    ConvertibleType{"wav", ConversionJob::encodeToMp3, "audio/x-wav;audio/wav;audio/vnd.wave"},
    // The lossless and lossy sources libsndfile reads, encoded like WAV.
    // shared-mime-info knows no type for CAF, Wave64 and RF64 files; the
    // installer's MIME package gives them these.
    ConvertibleType{"flac", ConversionJob::encodeToMp3, "audio/flac;audio/x-flac",
                    SourceContent::flac},
    ConvertibleType{"aiff", ConversionJob::encodeToMp3, "audio/x-aiff;audio/aiff",
                    SourceContent::aiff},
    ConvertibleType{"aif", ConversionJob::encodeToMp3, "audio/x-aiff;audio/aiff",
                    SourceContent::aiff},
    ConvertibleType{"aifc", ConversionJob::encodeToMp3, "audio/x-aifc;audio/x-aiffc",
                    SourceContent::aiff},
    ConvertibleType{"caf", ConversionJob::encodeToMp3, "audio/x-caf", SourceContent::caf},
    ConvertibleType{"w64", ConversionJob::encodeToMp3, "audio/x-w64", SourceContent::wave},
    ConvertibleType{"rf64", ConversionJob::encodeToMp3, "audio/x-rf64", SourceContent::wave},
    ConvertibleType{"ogg", ConversionJob::encodeToMp3, "audio/ogg;audio/x-vorbis+ogg;audio/x-ogg",
                    SourceContent::ogg},
    ConvertibleType{"oga", ConversionJob::encodeToMp3, "audio/ogg;audio/x-vorbis+ogg",
                    SourceContent::ogg},
    ConvertibleType{"opus", ConversionJob::encodeToMp3, "audio/x-opus+ogg;audio/ogg",
                    SourceContent::ogg},
};

}  // namespace

std::string_view sourceContentName(SourceContent content) {
  switch (content) {
    case SourceContent::asFound:
      return {};
    case SourceContent::wave:
      return "WAV";
    case SourceContent::flac:
      return "FLAC";
    case SourceContent::aiff:
      return "AIFF";
    case SourceContent::caf:
      return "CAF";
    case SourceContent::ogg:
      return "Ogg";
  }
  // Reached only for a value outside the enum's named values.
  return {};
}

std::string_view extensionFor(SourceContent content) {
  // asFound is the default content of the mp3, mp2, mp1, mpg and wav rows, so without this check
  // the loop would answer "mp3". For example, aiff gives "aiff", not "aif", because the aiff row
  // comes first.
  if (content == SourceContent::asFound) return {};
  for (const ConvertibleType& type : table)
    if (type.content == content) return type.extension;
  return {};
}

std::span<const ConvertibleType> convertibleTypes() {
  return table;
}

const ConvertibleType* convertibleTypeFor(std::string_view extension) {
  for (const ConvertibleType& type : table)
    if (equalsIgnoringAsciiCase(type.extension, extension)) return &type;
  return nullptr;
}

ConversionJob jobForExtension(std::string_view extension) {
  const ConvertibleType* type = convertibleTypeFor(extension);
  // An unknown or empty extension falls back to decodeToWav.
  return type == nullptr ? ConversionJob::decodeToWav : type->job;
}

std::vector<std::string> convertibleExtensions() {
  std::vector<std::string> extensions;
  for (const ConvertibleType& type : table) extensions.emplace_back(type.extension);
  return extensions;
}

std::vector<std::string> convertibleMimeTypes() {
  std::vector<std::string> types;
  for (const ConvertibleType& type : table) {
    std::string_view rest = type.mimeTypes;
    while (!rest.empty()) {
      // find gives npos when no ";" remains, and min turns that into the rest's size, so the last
      // type is taken whole. For example, "audio/flac;audio/x-flac" yields "audio/flac" and then
      // "audio/x-flac".
      const std::size_t end = std::min(rest.find(';'), rest.size());
      const std::string mimeType(rest.substr(0, end));
      // Keeps each type at its first place only: "audio/mpeg" appears for both mp3 and mp1 but is
      // listed once, at mp3's place. Empty pieces, from ";;" or a trailing ";", are skipped.
      if (!mimeType.empty() && std::find(types.begin(), types.end(), mimeType) == types.end())
        types.push_back(mimeType);
      // end + 1 skips the separator; min keeps the cut within the view when end is already the
      // size.
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  return types;
}

std::string openDialogFilter() {
  std::vector<ConvertibleType> ordered(table.begin(), table.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ConvertibleType& a, const ConvertibleType& b) {
                     // encodeToMp3 is declared first, so its kinds come before decodeToWav's, each
                     // group ordered by byte value. The patterns therefore start
                     // "*.aif;*.aifc;*.aiff;" and end "*.mp1;*.mp2;*.mp3;*.mpg;".
                     return a.job != b.job ? a.job < b.job : a.extension < b.extension;
                   });
  std::string patterns;
  for (const ConvertibleType& type : ordered) patterns += "*." + std::string(type.extension) + ";";
  // Every pattern keeps its trailing ";", both inside the parentheses and in the filter part.
  return "All Supported files (" + patterns + ")|" + patterns + "|";
}

}  // namespace tonvale
