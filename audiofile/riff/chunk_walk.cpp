#include "audiofile/riff/chunk_walk.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace tonvale::audio::riff {
namespace {

enum class Container { riff, rifx, rf64, wave64 };

using Guid = std::array<unsigned char, 16>;

// Wave64 names its chunks by GUID: the first four bytes spell the RIFF name.
constexpr Guid waveGuidTail(char a, char b, char c, char d) {
  return {static_cast<unsigned char>(a),
          static_cast<unsigned char>(b),
          static_cast<unsigned char>(c),
          static_cast<unsigned char>(d),
          0xF3,
          0xAC,
          0xD3,
          0x11,
          0x8C,
          0xD1,
          0x00,
          0xC0,
          0x4F,
          0x8E,
          0xDB,
          0x8A};
}
constexpr Guid w64Riff{'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
constexpr Guid w64Wave = waveGuidTail('w', 'a', 'v', 'e');
constexpr Guid w64Format = waveGuidTail('f', 'm', 't', ' ');
constexpr Guid w64Fact = waveGuidTail('f', 'a', 'c', 't');
constexpr Guid w64Data = waveGuidTail('d', 'a', 't', 'a');
constexpr Guid w64Junk = waveGuidTail('j', 'u', 'n', 'k');

// Sizes this large stand for "not known yet": a header written at the start
// of a recording that went to a pipe (0xFFFFFFFF, 0x7FFFFFFF and the like).
constexpr std::uint64_t openDataSize = 0x7FFF0000;

std::string byteText(std::uint64_t offset) {
  return "byte " + std::to_string(offset);
}

std::string nameText(std::string_view name) {
  std::string text;
  for (const char c : name) text += c >= 0x20 && c < 0x7F ? c : '?';
  return "'" + text + "'";
}

bool isPrintableName(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

class Walker {
 public:
  Walker(std::uint64_t fileSize, const ReadAt& read) : fileSize_(fileSize), read_(read) {}

  ChunkLayout walk() {
    unsigned char head[40] = {};
    const std::size_t got = read_(0, head, sizeof head);
    const std::string_view magic(reinterpret_cast<const char*>(head), got < 4 ? got : 4);
    if (got >= 40 && std::equal(w64Riff.begin(), w64Riff.end(), head)) {
      container_ = Container::wave64;
      if (std::equal(w64Wave.begin(), w64Wave.end(), head + 24)) {
        walkWave64();
      } else {
        refuse("it is a Wave64 file without the WAVE form");
      }
    } else if (got >= 12 &&
               (magic == "RIFF" || magic == "RIFX" || magic == "RF64" || magic == "BW64")) {
      const std::string_view form(reinterpret_cast<const char*>(head + 8), 4);
      container_ = magic == "RIFF"   ? Container::riff
                   : magic == "RIFX" ? Container::rifx
                                     : Container::rf64;
      riffSize_ = number32(head + 4);
      if (form == "WAVE") {
        walkRiff();
      } else {
        refuse("it is a RIFF file of the form " + nameText(form) + ", not WAVE");
      }
    } else {
      refuse("its header is not a RIFF, RF64 or Wave64 header");
    }
    if (layout_.problem.empty() && !dataFound_) refuse("it holds no audio data ('data' chunk)");
    return std::move(layout_);
  }

 private:
  void refuse(std::string why) { layout_.problem = std::move(why); }

  [[nodiscard]] std::uint32_t number32(const unsigned char* bytes) const {
    if (container_ == Container::rifx) {
      return static_cast<std::uint32_t>(bytes[0]) << 24 |
             static_cast<std::uint32_t>(bytes[1]) << 16 |
             static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    }
    return static_cast<std::uint32_t>(bytes[3]) << 24 | static_cast<std::uint32_t>(bytes[2]) << 16 |
           static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[0];
  }

  static std::uint64_t number64(const unsigned char* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
  }

  bool readExactly(std::uint64_t offset, unsigned char* into, std::size_t size) {
    return read_(offset, into, size) == size;
  }

  void hide(std::uint64_t offset, std::string_view name) {
    layout_.hidden.push_back({offset, std::vector<unsigned char>(name.begin(), name.end())});
  }
  void hide(std::uint64_t offset, const Guid& name) {
    layout_.hidden.push_back({offset, std::vector<unsigned char>(name.begin(), name.end())});
  }

  // A chunk that runs past the file's end, or bytes that are no chunk: after
  // the audio they are left out of sight (a trailing tag of another format,
  // a file cut in its last chunk); before it there is no audio to read.
  bool endAt(std::uint64_t offset, const std::string& why) {
    if (!dataFound_) {
      layout_.problem = why;
      return false;
    }
    layout_.visibleLength = offset;
    return false;
  }

  // The audio data chunk; false when the walk ends with it (a cut or open
  // length runs to the file's end).
  bool takeData(std::uint64_t bodyStart, std::uint64_t announced, bool open) {
    dataFound_ = true;
    layout_.dataOffset = bodyStart;
    const std::uint64_t room = fileSize_ - bodyStart;
    layout_.dataLengthOpen = open;
    layout_.dataAnnounced = open ? room : announced;
    layout_.dataPresent = std::min(layout_.dataAnnounced, room);
    if (open || announced >= room) {
      layout_.visibleLength = fileSize_;
      return false;
    }
    return true;
  }

  struct Ds64 {
    std::uint64_t dataSize;
    std::uint64_t next;
  };

  void walkRiff() {
    // libsndfile reads RF64 chunks without the pad byte RIFF puts after an
    // odd size; the walk goes where the decoder will go.
    const bool padded = container_ != Container::rf64;
    std::uint64_t at = 12;
    std::optional<std::uint64_t> ds64DataSize;
    std::size_t chunks = 0;
    layout_.visibleLength = fileSize_;
    while (at + 8 <= fileSize_) {
      if (++chunks > maxChunksPerLevel) {
        refuse("it has more than " + std::to_string(maxChunksPerLevel) + " chunks");
        return;
      }
      unsigned char header[8];
      if (!readExactly(at, header, 8)) break;
      const std::string_view name(reinterpret_cast<const char*>(header), 4);
      const std::uint64_t size = number32(header + 4);
      const std::uint64_t body = at + 8;
      if (!isPrintableName(name)) {
        endAt(at, "there are bytes that are no chunk at " + byteText(at));
        return;
      }
      if (name == "data" && !dataFound_) {
        std::uint64_t announced = size;
        bool open = size == 0 && riffSize_ == 8 && fileSize_ > 44;
        if (container_ == Container::rf64) {
          // libsndfile takes the table's size whenever there is a table,
          // and none at all for 0xFFFFFFFF without one: it would then read
          // the audio as chunks.
          if (ds64DataSize) {
            announced = *ds64DataSize;
          } else if (size == 0xFFFFFFFF) {
            refuse("its RF64 header has no 'ds64' chunk with the audio data's size");
            return;
          }
        } else if (size >= openDataSize) {
          open = true;
        }
        if (!takeData(body, announced, open)) return;
        at = body + announced + (padded ? (announced & 1) : 0);
        continue;
      }
      // RF64's table comes first. Where a format chunk follows the table
      // inside the announced size, libsndfile goes on from there: only that
      // much of the table chunk has to lie in the file.
      std::optional<Ds64> table;
      if (name == "ds64" && container_ == Container::rf64 && at == 12) {
        table = checkDs64(body, size);
        if (!table) return;
      }
      const std::uint64_t extent = table ? table->next - body : size;
      if (extent > fileSize_ - body) {
        endAt(at, "its " + nameText(name) + " chunk at " + byteText(at) + " announces " +
                      std::to_string(size) + " bytes, more than the file holds");
        return;
      }
      if (table) {
        ds64DataSize = table->dataSize;
        at = table->next;
        continue;
      }
      const std::uint64_t next = body + size + (padded ? (size & 1) : 0);
      if (name == "fmt " && !formatFound_) {
        formatFound_ = true;
      } else if (name == "fact" && !factFound_ && size >= 4) {
        factFound_ = true;
      } else if (name == "LIST" && isTextList(body, size)) {
        // Kept: libsndfile reads its INFO text.
      } else {
        if (name == "LIST") layout_.damagedTextHidden = layout_.damagedTextHidden || infoList_;
        hide(at, "JUNK");
      }
      at = next;
    }
    // A few bytes after the last chunk are no chunk at all.
    if (at < fileSize_) layout_.visibleLength = at;
  }

  // RF64's table of 64-bit sizes. libsndfile reads its three sizes and skips
  // as many bytes as the table's entry count says, then either stops there
  // (when a format chunk follows) or skips to the chunk's end.
  std::optional<Ds64> checkDs64(std::uint64_t body, std::uint64_t size) {
    unsigned char fields[28];
    if (size < 28 || !readExactly(body, fields, 28)) {
      refuse("its 'ds64' chunk at " + byteText(body - 8) + " is too short");
      return std::nullopt;
    }
    const std::uint64_t consumed = 28 + static_cast<std::uint64_t>(number32(fields + 24));
    if (consumed > size || (size - consumed > 0 && size - consumed < 4)) {
      refuse("its 'ds64' chunk at " + byteText(body - 8) + " does not hold its table");
      return std::nullopt;
    }
    std::uint64_t next = body + size;
    unsigned char following[4];
    if (size - consumed >= 4 && readExactly(body + consumed, following, 4) &&
        std::memcmp(following, "fmt ", 4) == 0)
      next = body + consumed;
    return Ds64{number64(fields + 8), next};
  }

  // Whether a LIST chunk is INFO or label text whose sub-chunks tile it
  // exactly, each of a name libsndfile reads as a sized sub-chunk. Anything
  // else is hidden: libsndfile's parser of these lists trusts the sizes.
  bool isTextList(std::uint64_t body, std::uint64_t size) {
    infoList_ = false;
    unsigned char type[4];
    if (size <= 8 || !readExactly(body, type, 4)) return false;
    const std::string_view listType(reinterpret_cast<const char*>(type), 4);
    infoList_ = listType == "INFO";
    if (listType != "INFO" && listType != "adtl") return false;
    const std::uint64_t end = body + size;
    std::uint64_t at = body + 4;
    std::size_t chunks = 0;
    while (at < end) {
      unsigned char header[8];
      if (end - at < 8 || ++chunks > maxChunksPerLevel || !readExactly(at, header, 8)) return false;
      const std::string_view name(reinterpret_cast<const char*>(header), 4);
      if (!isPrintableName(name) || name == "INFO" || name == "adtl" || name == "exif" ||
          name == "data")
        return false;
      const std::uint64_t subSize = number32(header + 4);
      const std::uint64_t room = end - at - 8;
      if (subSize > room || (subSize & 1) > room - subSize) return false;
      at += 8 + subSize + (subSize & 1);
    }
    return true;
  }

  // libsndfile's Wave64 parser seeks past the audio data by the chunk's
  // whole size from the data's start, and jumps backwards over a chunk of
  // 2 GB or more: it is shown nothing after the data, and no such chunk.
  void walkWave64() {
    std::uint64_t at = 40;
    std::size_t chunks = 0;
    layout_.visibleLength = fileSize_;
    while (at + 24 <= fileSize_) {
      if (++chunks > maxChunksPerLevel) {
        refuse("it has more than " + std::to_string(maxChunksPerLevel) + " chunks");
        return;
      }
      unsigned char header[24];
      if (!readExactly(at, header, 24)) break;
      Guid name;
      std::copy_n(header, 16, name.begin());
      const std::uint64_t size = number64(header + 16);  // the header's 24 bytes included
      const std::string shown =
          nameText(std::string_view(reinterpret_cast<const char*>(header), 4));
      const std::uint64_t body = at + 24;
      if (size < 24) {
        endAt(at, "its " + shown + " chunk at " + byteText(at) + " is too short");
        return;
      }
      if (name == w64Data) {
        if (takeData(body, size - 24, false)) layout_.visibleLength = body + size - 24;
        return;
      }
      if (size - 24 > fileSize_ - body || size >= 0x80000000) {
        endAt(at, "its " + shown + " chunk at " + byteText(at) + " announces " +
                      std::to_string(size - 24) + " bytes, more than the file holds");
        return;
      }
      if (name == w64Format && !formatFound_) {
        formatFound_ = true;
      } else if (name == w64Fact && !factFound_ && size == 32) {
        factFound_ = true;
      } else {
        hide(at, w64Junk);
      }
      at += (size + 7) & ~std::uint64_t{7};
    }
  }

  std::uint64_t fileSize_;
  const ReadAt& read_;
  Container container_ = Container::riff;
  std::uint32_t riffSize_ = 0;
  ChunkLayout layout_;
  bool dataFound_ = false;
  bool formatFound_ = false;
  bool factFound_ = false;
  bool infoList_ = false;
};

}  // namespace

ChunkLayout walkChunks(std::uint64_t fileSize, const ReadAt& read) {
  return Walker(fileSize, read).walk();
}

}  // namespace tonvale::audio::riff
