#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonvale {

// What the converter makes of a file: WAV becomes MP3, everything else is
// decoded to WAV.
enum class ConversionJob { encodeToMp3, decodeToWav };

// What a file of a kind must hold. The kinds the converter has always read
// take whatever their content is (a WAV named .mp3 is read as the WAV it
// is); the others must hold what their extension says, so that a FLAC
// named .ogg fails with a message that says so instead of somewhere deep
// in a decoder.
enum class SourceContent { asFound, wave, flac, aiff, caf, ogg };

// The name of such content in messages: "WAV", "FLAC", ...; empty for
// asFound.
[[nodiscard]] std::string_view sourceContentName(SourceContent content);

// One kind of file the converter reads. A new kind is one more row of the
// table (convertible_types.cpp); the list's checks, the batch's choice of
// job, the open dialog, the installer's registration, the file managers'
// entries and the packaged desktop entry all follow it.
struct ConvertibleType {
  std::string_view extension;  // lower case, without the dot
  ConversionJob job;
  // The MIME types desktops give such a file, separated by ";". Aliases are
  // listed where shared-mime-info's canonical name has changed between
  // releases.
  std::string_view mimeTypes;
  SourceContent content = SourceContent::asFound;
};

// Every kind, in the order the installer and the file managers list them.
[[nodiscard]] std::span<const ConvertibleType> convertibleTypes();

// The kind with this extension (without the dot, in any letter case), or
// null when the converter does not read such files.
[[nodiscard]] const ConvertibleType* convertibleTypeFor(std::string_view extension);

// The job for a file with this extension. A file of no kind in the table is
// decoded: the decoder tries it as MPEG audio and says why when it fails.
[[nodiscard]] ConversionJob jobForExtension(std::string_view extension);

// The first extension, in table order, of the kinds that hold `content`
// (without the dot); empty for asFound.
[[nodiscard]] std::string_view extensionFor(SourceContent content);

// The extensions, in table order.
[[nodiscard]] std::vector<std::string> convertibleExtensions();

// The MIME types of all kinds, in table order, each once.
[[nodiscard]] std::vector<std::string> convertibleMimeTypes();

// The open dialog's one filter entry, "description|patterns|": the kinds
// the converter encodes first, then those it decodes, each group in name
// order ("All Supported files (*.wav;*.mp1;...)|*.wav;*.mp1;...|").
[[nodiscard]] std::string openDialogFilter();

}  // namespace tonvale
