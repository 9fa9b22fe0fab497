// Our own walk over a WAV file's chunks, which decides what libsndfile is
// shown, and what the reader then makes of each file: judged by the real
// libsndfile reading the real bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "audiofile/audio_file.h"
#include "audiofile/riff/chunk_walk.h"
#include "audiofile/riff/visible_bytes.h"
#include "common/run_time_error.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/hostile_inputs.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio::riff {
namespace {

using testing::TemporaryFolder;

// Appends the four bytes of value lowest first, the byte order RIFF sizes use; le32(16000) gives
// 0x80, 0x3E, 0, 0.
std::string le32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

// The low 32 bits go first, then the high ones, so the eight bytes are little-endian as well.
std::string le64(std::uint64_t value) {
  return le32(static_cast<std::uint32_t>(value)) + le32(static_cast<std::uint32_t>(value >> 32));
}

// A RIFF chunk is its name, the body length, the body, and one zero byte when the length is odd;
// the length does not count that byte, so chunk("smpl", "s") is 10 bytes announcing 1.
std::string chunk(const std::string& name, const std::string& body) {
  return name + le32(static_cast<std::uint32_t>(body.size())) + body +
         (body.size() % 2 != 0 ? std::string(1, '\0') : "");
}

// A chunk header that announces `size` bytes, without its body.
std::string header(const std::string& name, std::uint32_t size) {
  // Leaving the body out lets the announced size disagree with what follows, as the runaway,
  // cut-short and streamed cases need.
  return name + le32(size);
}

// 8 kHz mono 16-bit PCM.
const std::string formatBody = le32(1 | 1u << 16) + le32(8000) + le32(16000) + le32(2 | 16u << 16);

// `frames` frames of a square wave.
std::string samples(int frames) {
  std::string bytes;
  // Each frame is one 16-bit sample alternating between two values, so `frames` frames take 2 *
  // frames bytes; samples(100) is the 200 bytes that the ds64 table below announces.
  for (int i = 0; i < frames; ++i) bytes += i % 2 == 0 ? std::string("\xa0\x0f", 2) : "\x60\xf0";
  return bytes;
}

std::string riff(const std::string& chunks, const std::string& kind = "RIFF") {
  // The RIFF size counts the form type "WAVE" plus the chunks, hence the +4; `kind` lets the RF64
  // cases reuse the same layout.
  return kind + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// The fmt chunk takes 8 + 16 = 24 bytes, so in riff(plainChunks) the data chunk starts at byte 36,
// after the 12-byte RIFF header.
const std::string plainChunks = chunk("fmt ", formatBody) + chunk("data", samples(100));

ChunkLayout walk(const std::string& bytes) {
  // The reader copies at most what lies between offset and the end and returns that count, 0 at or
  // past the end, so a chunk announcing more than the file holds shows up as a short read instead
  // of a copy past the string.
  const ReadAt read = [&bytes](std::uint64_t offset, unsigned char* into, std::size_t size) {
    if (offset >= bytes.size()) return std::size_t{0};
    const std::size_t got = std::min<std::size_t>(size, bytes.size() - offset);
    std::memcpy(into, bytes.data() + offset, got);
    return got;
  };
  // walkChunks gets the file length apart from the reader, so it can judge each announced size
  // against it.
  return walkChunks(bytes.size(), read);
}

// What the walk must make of one file, and what the reader then delivers.
struct Case {
  // Besides naming the test, the name's prefix decides in the second test which files also go out
  // as .rf64 or .w64.
  const char* name;
  std::string bytes;
  const char* problem;              // part of the refusal; nullptr when the file is read
  std::vector<std::string> hidden;  // names of the chunks shown as padding
  std::int64_t announcedFrames;     // as the reader announces them
  std::int64_t readFrames;          // as it delivers them
};

// gtest prints a failing parameter through this; printing only the name keeps the raw file bytes
// out of the log.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::vector<Case> cases() {
  const std::string wave64Head =
      std::string("riff\x2e\x91\xcf\x11\xa5\xd6\x28\xdb\x04\xc1\x00\x00", 16);
  const std::string waveTail("\xf3\xac\xd3\x11\x8c\xd1\x00\xc0\x4f\x8e\xdb\x8a", 12);
  const auto w64Chunk = [&](const std::string& name, const std::string& body) {
    // A Wave64 chunk is a 16-byte identifier (the four-letter name plus waveTail), a 64-bit size
    // that counts those 24 header bytes, the body, then zero padding to a multiple of 8; the fmt
    // chunk is 24 + 16 = 40 bytes and the data chunk 24 + 200 = 224, so neither gets padding.
    std::string bytes = name + waveTail + le64(24 + body.size()) + body;
    bytes.append((8 - bytes.size() % 8) % 8, '\0');
    return bytes;
  };
  const std::string w64Body = w64Chunk("fmt ", formatBody) + w64Chunk("data", samples(100));
  const auto wave64 = [&](const std::string& body) {
    // The file header is 16 bytes of wave64Head, an 8-byte size, "wave" and waveTail, 40 bytes in
    // all, and its size counts those 40 plus the chunks.
    return wave64Head + le64(40 + body.size()) + "wave" + waveTail + body;
  };
  std::string manyChunks;
  // Looping with <= makes one chunk more than maxChunksPerLevel, each an empty 8-byte JUNK chunk.
  for (std::size_t i = 0; i <= maxChunksPerLevel; ++i) manyChunks += chunk("JUNK", "");
  // The data size 200 matches samples(100) at two bytes a frame.
  const std::string ds64 =
      chunk("ds64", le64(0) + le64(200) + le64(100) + le32(0));  // RIFF, data, frames, table

  // Worked values: the JUNK refusal is at byte 36 = 12 + 24; the cut-short data announces 160000
  // bytes, 80000 frames at 2 bytes each, yet only 500 follow; the short Wave64 chunk announces 8
  // bytes, fewer than its own 24-byte header, right after the 40-byte file header.
  return {
      {"Plain", riff(plainChunks), nullptr, {}, 100, 100},
      {"ChunksTheConverterDoesNotUseAreHidden",
       riff(chunk("fmt ", formatBody) + chunk("bext", std::string(30, 'b')) +
            chunk("cue ", le32(5)) + chunk("data", samples(100)) + chunk("smpl", "s")),
       nullptr,
       {"bext", "cue ", "smpl"},
       100,
       100},
      {"RunawayInfoSubchunkHidesTheListAndKeepsTheAudio",
       testing::wavWithRunawayInfoSubchunk(),
       nullptr,
       {"LIST"},
       106,
       106},
      {"WholeInfoListIsKept",
       riff(chunk("fmt ", formatBody) + chunk("LIST", "INFO" + chunk("INAM", "Night")) +
            chunk("data", samples(100))),
       nullptr,
       {},
       100,
       100},
      {"SecondFormatChunkIsHidden",
       riff(chunk("fmt ", formatBody) + chunk("fmt ", formatBody) + chunk("data", samples(100))),
       nullptr,
       {"fmt "},
       100,
       100},
      {"ChunkBeforeTheAudioRunsPastTheEnd",
       riff(chunk("fmt ", formatBody) + header("JUNK", 100000) + samples(100)),
       "its 'JUNK' chunk at byte 36 announces 100000 bytes, more than the file holds",
       {},
       0,
       0},
      {"ChunkAfterTheAudioRunsPastTheEndAndIsLeftOut",
       riff(plainChunks + header("LIST", 0xFFFFFFF0) + "INFO"),
       nullptr,
       {},
       100,
       100},
      {"AudioCutShortAnnouncesItsWholeLength",
       riff(chunk("fmt ", formatBody) + header("data", 160000) + samples(500)),
       nullptr,
       {},
       80000,
       500},
      {"StreamedLengthReadsToTheEnd",
       riff(chunk("fmt ", formatBody) + header("data", 0xFFFFFFFF) + samples(300)),
       nullptr,
       {},
       300,
       300},
      {"Id3v1TrailerAfterTheAudioIsLeftOut",
       riff(plainChunks) + "TAG" + std::string(125, '\x7f'),
       nullptr,
       {},
       100,
       100},
      {"NoAudioChunk", riff(chunk("fmt ", formatBody)), "no audio data", {}, 0, 0},
      {"TooManyChunks",
       riff(chunk("fmt ", formatBody) + manyChunks + chunk("data", samples(10))),
       "more than 10000 chunks",
       {},
       0,
       0},
      {"RiffOfAnotherForm", "RIFF" + le32(4) + "AVI ", "of the form 'AVI ', not WAVE", {}, 0, 0},
      {"Rf64TakesTheAudioSizeFromItsTable",
       riff(ds64 + chunk("fmt ", formatBody) + header("data", 0xFFFFFFFF) + samples(100), "RF64"),
       nullptr,
       {},
       100,
       100},
      {"Rf64WithoutTable",
       riff(chunk("fmt ", formatBody) + header("data", 0xFFFFFFFF) + samples(100), "RF64"),
       "no 'ds64' chunk",
       {},
       0,
       0},
      {"Wave64", wave64(w64Body), nullptr, {}, 100, 100},
      {"Wave64ChunkShorterThanItsHeader",
       wave64("fmt " + waveTail + le64(8) + w64Body),
       "its 'fmt ' chunk at byte 40 is too short",
       {},
       0,
       0},
  };
}

class RiffWalk : public ::testing::TestWithParam<Case> {};

TEST_P(RiffWalk, ShowsTheDecoderOnlyWhatHoldsAndTheReaderActsOnIt) {
  const Case& c = GetParam();
  // The walk is judged on the bytes in memory first, then the same bytes are written to a file and
  // opened through AudioFile.
  const ChunkLayout layout = walk(c.bytes);
  if (c.problem != nullptr) {
    // A refusal only has to contain the expected words, so the message may carry more, such as the
    // path checked further down.
    EXPECT_NE(layout.problem.find(c.problem), std::string::npos) << layout.problem;
  } else {
    EXPECT_EQ(layout.problem, "");
    std::vector<std::string> hidden;
    for (const HiddenChunk& chunk : layout.hidden)
      hidden.emplace_back(c.bytes.substr(chunk.offset, 4));
    EXPECT_EQ(hidden, c.hidden);
    // The visible length may stop short of the file, as for the ID3v1 trailer or the oversized
    // LIST after the audio, but never run past it.
    EXPECT_LE(layout.visibleLength, c.bytes.size());
  }

  TemporaryFolder folder;
  const std::string path = folder.file("walked.wav");
  testing::writeTextFile(path, c.bytes);
  if (c.problem != nullptr) {
    try {
      AudioFile reader;
      reader.openForReading(path);
      FAIL() << "a file the walk refuses was opened";
    } catch (const RunTimeError& error) {
      // A refusal surfaces on opening as a RunTimeError numbered 32001 whose description holds
      // both the walk's words and the path.
      EXPECT_EQ(error.number(), 32001);
      EXPECT_NE(error.description().find(c.problem), std::string::npos) << error.description();
      EXPECT_NE(error.description().find(path), std::string::npos) << error.description();
    }
    // A refused file has no audio to compare, so the frame checks below are skipped.
    return;
  }
  const testing::DecodedAudio decoded = testing::readAllFrames(path);
  // length is what the reader announces, frames() what it delivers; among the cases they differ
  // only for the cut-short data chunk.
  EXPECT_EQ(decoded.length, c.announcedFrames);
  EXPECT_EQ(decoded.frames(), c.readFrames);
  // Every accepted case uses formatBody, hence 8000 Hz.
  EXPECT_EQ(decoded.rate, 8000);
}

INSTANTIATE_TEST_SUITE_P(Files, RiffWalk, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Under their own extensions RF64 and Wave64 files go through the same walk
// as under .wav: what it refuses stays refused, what it accepts reads alike.
TEST(RiffWalkUnderOwnExtension, Rf64AndWave64FilesAreWalkedAsUnderWav) {
  int walked = 0;
  // The case names decide which files go out again under .rf64 or .w64.
  for (const Case& c : cases()) {
    const std::string name = c.name;
    // rfind(prefix, 0) == 0 tests for a prefix: names starting "Rf64" get .rf64, "Wave64" get
    // .w64, all others are skipped.
    const char* extension = name.rfind("Rf64", 0) == 0     ? ".rf64"
                            : name.rfind("Wave64", 0) == 0 ? ".w64"
                                                           : nullptr;
    if (extension == nullptr) continue;
    ++walked;
    TemporaryFolder folder;
    const std::string path = folder.file(std::string("walked") + extension);
    testing::writeTextFile(path, c.bytes);
    if (c.problem != nullptr) {
      try {
        AudioFile reader;
        reader.openForReading(path);
        ADD_FAILURE() << name << ": a file the walk refuses was opened";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 32001) << name;
        EXPECT_NE(error.description().find(c.problem), std::string::npos) << error.description();
      }
      continue;
    }
    const testing::DecodedAudio decoded = testing::readAllFrames(path);
    EXPECT_EQ(decoded.length, c.announcedFrames) << name;
    EXPECT_EQ(decoded.frames(), c.readFrames) << name;
  }
  // Two Rf64 and two Wave64 cases exist, so the count of 4 shows none was skipped by its name.
  EXPECT_EQ(walked, 4);
}

TEST(RiffWalkView, HiddenChunksReadAsPaddingAndNothingPastTheVisibleEnd) {
  const std::string bytes =
      riff(chunk("fmt ", formatBody) + chunk("cue ", "1234") + chunk("data", samples(4))) + "TAG!";
  // The layout hides "cue " and ends before the four trailing bytes "TAG!".
  const ChunkLayout layout = walk(bytes);
  ASSERT_EQ(layout.problem, "");
  const ReadAt read = [&bytes](std::uint64_t offset, unsigned char* into, std::size_t size) {
    const std::size_t got = std::min<std::size_t>(size, bytes.size() - offset);
    std::memcpy(into, bytes.data() + offset, got);
    return got;
  };
  // Read in pieces that cut the hidden name in two.
  std::string seen;
  // With 3-byte pieces the hidden name at byte 36 (12-byte RIFF header plus 24-byte fmt chunk) is
  // split: bytes 36 to 38 come in one read and byte 39 in the next, so the replacement has to hold
  // across two reads.
  for (std::uint64_t at = 0;; at += 3) {
    unsigned char piece[3];
    const std::size_t got = readVisible(layout, read, at, piece, sizeof piece);
    seen.append(reinterpret_cast<const char*>(piece), got);
    // The visible part is 12 + 24 + 12 + 16 = 64 bytes: 21 full pieces, then a 1-byte read ends
    // the loop; a length divisible by 3 would end on a read of 0.
    if (got < sizeof piece) break;
  }
  std::string expected = bytes.substr(0, bytes.size() - 4);
  // The expected view is the file without its trailer, with the hidden chunk's name read as "JUNK"
  // and its size and body unchanged.
  expected.replace(expected.find("cue "), 4, "JUNK");
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace tonvale::audio::riff
