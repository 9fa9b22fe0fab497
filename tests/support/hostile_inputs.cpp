/*
 * Builds malformed inputs byte by byte. The WAVs start from wavHead and the little-endian writer.
 * The ID3v2 tag uses big-endian frame sizes and a tag size of 7-bit bytes. The joined MP3 encodes
 * each part with AudioFile into one temporary file and appends its bytes.
 */
#include "tests/support/hostile_inputs.h"

#include <cstdio>

#include "audiofile/audio_file.h"
#include "tests/support/audio_fixtures.h"

namespace tonvale::testing {
namespace {

void putLittleEndian(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The RIFF header and a 16-bit PCM format chunk: 36 bytes.
std::string wavHead(std::uint32_t riffSize, int rate, int channels) {
  std::string wav = "RIFF";
  putLittleEndian(wav, riffSize);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16);
  const auto blockAlign = static_cast<std::uint32_t>(2 * channels);
  putLittleEndian(wav, 1 | static_cast<std::uint32_t>(channels) << 16);  // PCM, channels
  putLittleEndian(wav, static_cast<std::uint32_t>(rate));
  putLittleEndian(wav, static_cast<std::uint32_t>(rate) * blockAlign);
  putLittleEndian(wav, blockAlign | 16u << 16);  // block align, bits
  return wav;
}

}  // namespace

std::string wavWithRunawayInfoSubchunk() {
  // 282 is the 290 total less the 8 bytes of "RIFF" and its size: 36 of head, 8 + 26 of LIST and 8
  // + 212 of data.
  std::string wav = wavHead(282, 8000, 1);
  wav += "LIST";
  putLittleEndian(wav, 26);
  wav += "INFOIKEY";
  putLittleEndian(wav, 0xFFFFFFF4);
  wav.append(14, 'k');
  wav += "data";
  putLittleEndian(wav, 212);
  for (int i = 0; i < 106; ++i) {
    // 106 samples alternating between +4000 and -4000 fill the 212 data bytes, low byte first.
    const auto sample = static_cast<std::uint16_t>(i % 2 == 0 ? 4000 : -4000);
    wav += static_cast<char>(sample & 0xFF);
    wav += static_cast<char>(sample >> 8);
  }
  return wav;
}

std::string wavPromising(int rate, int channels, std::uint32_t announcedBytes,
                         std::uint32_t presentBytes) {
  // The RIFF size follows the promise, so both header sizes agree with each other and not with the
  // file's length.
  std::string wav = wavHead(36 + announcedBytes, rate, channels);
  wav += "data";
  putLittleEndian(wav, announcedBytes);
  wav.append(presentBytes, '\0');
  return wav;
}

std::string id3v2TagWithFrames(const std::string& title, std::size_t extraFrames) {
  std::string frames = "TIT2";
  // The frame size counts the encoding byte plus the title.
  putBigEndian(frames, static_cast<std::uint32_t>(title.size() + 1));
  frames += std::string(2, '\0') + '\0' + title;
  char description[16];
  // Each TXXX body is an encoding byte, a 6-character description, a null and "v", which makes 9
  // bytes. With its 10-byte header that makes 19 bytes.
  for (std::size_t i = 0; i < extraFrames; ++i) {
    frames += "TXXX";
    putBigEndian(frames, 9);
    frames += std::string(2, '\0') + '\0';
    std::snprintf(description, sizeof description, "k%05zu", i % 100000);
    frames += description;
    frames += '\0';
    frames += 'v';
  }
  std::string tag = "ID3";
  tag += '\3';
  tag += '\0';
  tag += '\0';
  const auto size = static_cast<std::uint32_t>(frames.size());
  // Four bytes of 7 bits each carry the tag size.
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>(size >> shift & 0x7F);
  return tag + frames;
}

void writeJoinedMp3(const std::string& path, const std::vector<Mp3Part>& parts) {
  std::string joined;
  const std::string partPath = path + ".part.mp3";
  for (const Mp3Part& part : parts) {
    audio::AudioFile writer;
    writer.attachEncoderSettings(
        customMp3Settings(part.rate, 64, part.channels, part.channels == 1 ? 3 : 100));
    writer.createForWriting(partPath);
    writer.setOutputStream(part.rate, part.channels);
    writer.writeBlock(musicLikeSamples(part.rate, part.channels, part.frames));
    writer.commit();
    // Each part reuses one temporary path, and commit finishes it before its bytes are read.
    joined += readFileBytes(partPath);
  }
  std::remove(partPath.c_str());
  writeTextFile(path, joined);
}

}  // namespace tonvale::testing
