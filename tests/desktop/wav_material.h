/*
 * Writes a real stereo 16-bit PCM WAV file: a 44-byte RIFF header, then a 440 Hz sine tone, so
 * tests have decodable audio on disk.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace tonvale::testing {

// A real 16-bit PCM WAV file of a tone: `seconds` long at `rate` Hz, stereo.
inline void writeToneWav(const std::string& path, double seconds, int rate = 44100) {
  // The frame count is truncated, so 1.5 seconds at 44100 Hz gives 66150 frames and 66150 × 2
  // channels × 2 bytes = 264600 data bytes.
  const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
  const std::uint16_t channels = 2;
  const std::uint32_t dataBytes = frames * channels * 2;
  std::ofstream out(path, std::ios::binary);
  auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: the 36 header bytes that follow it, plus the
  // data.
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(channels);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * channels * 2);
  put16(channels * 2);
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto sample =
        static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate));
    // Both channels get the same sample, at amplitude 8000, well inside the 16-bit range.
    put16(static_cast<std::uint16_t>(sample));
    put16(static_cast<std::uint16_t>(sample));
  }
}

}  // namespace tonvale::testing
