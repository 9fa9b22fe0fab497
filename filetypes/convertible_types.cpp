#include "filetypes/convertible_types.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tonvale {
namespace {

// MP1 files are audio/mpeg only where the installer's MIME package says so.
constexpr std::array table{
    ConvertibleType{"mp3", ConversionJob::decodeToWav, "audio/mpeg"},
    ConvertibleType{"mp2", ConversionJob::decodeToWav, "audio/mp2;audio/x-mp2"},
    ConvertibleType{"mp1", ConversionJob::decodeToWav, "audio/mpeg"},
    ConvertibleType{"mpg", ConversionJob::decodeToWav, "video/mpeg"},
    ConvertibleType{"wav", ConversionJob::encodeToMp3, "audio/x-wav;audio/wav;audio/vnd.wave"},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const ConvertibleType> convertibleTypes() {
  return table;
}

const ConvertibleType* convertibleTypeFor(std::string_view extension) {
  for (const ConvertibleType& type : table)
    if (sameIgnoringCase(type.extension, extension)) return &type;
  return nullptr;
}

ConversionJob jobForExtension(std::string_view extension) {
  const ConvertibleType* type = convertibleTypeFor(extension);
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
      const std::size_t end = std::min(rest.find(';'), rest.size());
      const std::string mimeType(rest.substr(0, end));
      if (!mimeType.empty() && std::find(types.begin(), types.end(), mimeType) == types.end())
        types.push_back(mimeType);
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  return types;
}

std::string openDialogFilter() {
  std::vector<ConvertibleType> ordered(table.begin(), table.end());
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ConvertibleType& a, const ConvertibleType& b) {
                     return a.job != b.job ? a.job < b.job : a.extension < b.extension;
                   });
  std::string patterns;
  for (const ConvertibleType& type : ordered) patterns += "*." + std::string(type.extension) + ";";
  return "All Supported files (" + patterns + ")|" + patterns + "|";
}

}  // namespace tonvale
