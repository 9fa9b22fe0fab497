/*
 * Copies the audio of an MPEG program stream into a temporary file that can then be decoded as
 * plain MPEG audio. The scan walks start codes, skips pack headers and end codes, and reads each
 * packet's length-prefixed body. Through payloadOffset() it appends the payload of packets from
 * the first audio stream id it meets and drops every other stream.
 */
#include "audiofile/program_stream_demuxer.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "audiofile/audio_errors.h"

namespace tonvale::audio {
namespace {

constexpr int packStartCode = 0xBA;
constexpr int firstAudioStream = 0xC0;
constexpr int lastAudioStream = 0xDF;

// Reads the next start code's id, skipping any bytes before it; -1 at the end.
int nextStartCode(std::FILE* in) {
  // Starting at all ones keeps the 00 00 01 prefix from matching before three real bytes are in;
  // each byte shifts in at the low end, and ids below 0xB9 are passed over as data.
  std::uint32_t window = 0xFFFFFFFF;
  for (int c = getc_unlocked(in); c != EOF; c = getc_unlocked(in)) {
    window = (window << 8) | static_cast<std::uint32_t>(c);
    if ((window & 0xFFFFFF00U) == 0x00000100U && (window & 0xFFU) >= 0xB9U) {
      return static_cast<int>(window & 0xFFU);
    }
  }
  return -1;
}

bool readBytes(std::FILE* in, unsigned char* to, std::size_t count) {
  return std::fread(to, 1, count, in) == count;
}

// Where the payload starts inside a packet's body (after the 16-bit length).
std::size_t payloadOffset(const std::vector<unsigned char>& body) {
  std::size_t at = 0;
  if (!body.empty() && (body[0] & 0xC0) == 0x80) {  // MPEG-2 packet header
    // body[2] counts the header bytes after the first three, so body[2] = 5 puts the payload at 8;
    // a body under 3 bytes has no payload.
    return body.size() >= 3 ? 3 + std::size_t{body[2]} : body.size();
  }
  while (at < body.size() && body[at] == 0xFF) ++at;           // MPEG-1 stuffing
  if (at < body.size() && (body[at] & 0xC0) == 0x40) at += 2;  // buffer size
  if (at >= body.size()) return body.size();
  if ((body[at] & 0xF0) == 0x20) return at + 5;   // presentation time stamp
  if ((body[at] & 0xF0) == 0x30) return at + 10;  // and decoding time stamp
  return at + 1;                                  // 0x0F: no time stamps
}

}  // namespace

bool isProgramStream(const unsigned char* header, std::size_t size) {
  return size >= 4 && header[0] == 0 && header[1] == 0 && header[2] == 1 &&
         header[3] == packStartCode;
}

UniqueFile extractProgramStreamAudio(std::FILE* source, const std::string& path) {
  UniqueFile audio(std::tmpfile());
  if (!audio) throwSystemError(errno, path, "make room to read the sound of");

  int chosenStream = 0;
  std::vector<unsigned char> body;
  unsigned char bytes[10];
  for (int id = nextStartCode(source); id >= 0; id = nextStartCode(source)) {
    if (id == packStartCode) {
      if (!readBytes(source, bytes, 1)) break;
      const bool mpeg2 = (bytes[0] & 0xC0) == 0x40;
      // The first byte tells MPEG-2 from MPEG-1. MPEG-2 reads 10 header bytes, then skips as many
      // more as the low three bits of the tenth give, while MPEG-1 reads 8. A short read ends the
      // scan as end of file does.
      if (!readBytes(source, bytes + 1, mpeg2 ? 9 : 7)) break;
      if (mpeg2 && std::fseek(source, bytes[9] & 0x07, SEEK_CUR) != 0) break;
      continue;
    }
    if (id == 0xB9) continue;  // end code; another multiplex may follow
    if (!readBytes(source, bytes, 2)) break;
    body.resize((std::size_t{bytes[0]} << 8) | bytes[1]);
    if (!readBytes(source, body.data(), body.size())) break;
    const bool isAudio = id >= firstAudioStream && id <= lastAudioStream;
    // The first audio packet fixes the stream id; later packets of other audio ids are skipped, so
    // a single track comes out.
    if (!isAudio || (chosenStream != 0 && id != chosenStream)) continue;
    chosenStream = id;
    const std::size_t offset = payloadOffset(body);
    if (offset < body.size() && std::fwrite(body.data() + offset, 1, body.size() - offset,
                                            audio.get()) != body.size() - offset) {
      throwSystemError(errno, path, "make room to read the sound of");
    }
  }
  if (std::ferror(source)) throwSystemError(errno, path, "read");
  if (chosenStream == 0) {
    throwAudioError(
        audio_error::notDecodable,
        "\"" + path + "\" is a video file without MPEG audio; there is no sound to decode.");
  }
  if (std::fflush(audio.get()) != 0)
    throwSystemError(errno, path, "make room to read the sound of");
  std::rewind(audio.get());
  return audio;
}

}  // namespace tonvale::audio
