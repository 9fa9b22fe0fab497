#include "audiofile/tags/riff_info_chunk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "common/utf8_path.h"

namespace tonvale::audio {
namespace {

// Far more than any INFO list holds; a larger one is not read.
constexpr std::uint32_t largestList = 1 << 20;
// Chunks looked at before giving up on a file that holds no INFO list.
constexpr int chunksLooked = 64;

std::uint32_t littleEndian32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// The sub-chunk `id` in an INFO list's body (after the "INFO" type).
std::optional<std::string> findInList(const std::vector<char>& body, std::string_view id) {
  std::size_t at = 0;
  while (at + 8 <= body.size()) {
    const std::string_view chunk(body.data() + at, 4);
    const std::uint32_t size = littleEndian32(body.data() + at + 4);
    const std::size_t start = at + 8;
    if (size > body.size() - start) return std::nullopt;
    if (chunk == id) {
      std::string text(body.data() + start, size);
      text.resize(std::min(text.size(), text.find('\0')));
      return text;
    }
    at = start + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> riffInfoText(const std::string& path, std::string_view id) {
  std::ifstream file(pathFromUtf8(path), std::ios::binary);
  std::array<char, 12> riff{};
  if (!file.read(riff.data(), riff.size())) return std::nullopt;
  if (std::string_view(riff.data(), 4) != "RIFF" || std::string_view(riff.data() + 8, 4) != "WAVE")
    return std::nullopt;
  for (int looked = 0; looked < chunksLooked; ++looked) {
    std::array<char, 8> head{};
    if (!file.read(head.data(), head.size())) return std::nullopt;
    const std::uint32_t size = littleEndian32(head.data() + 4);
    if (std::string_view(head.data(), 4) == "LIST" && size >= 4 && size <= largestList) {
      std::vector<char> list(size);
      if (!file.read(list.data(), size)) return std::nullopt;
      if (std::string_view(list.data(), 4) == "INFO") {
        if (auto text = findInList(std::vector<char>(list.begin() + 4, list.end()), id))
          return text;
      }
      if (size & 1) file.seekg(1, std::ios::cur);
      continue;
    }
    file.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
  }
  return std::nullopt;
}

}  // namespace tonvale::audio
