/*
 * Checks the MP3 writer when it splits the audio into segments, encodes them in parallel and joins
 * their frames into one file. For the lifetime of a block, ParallelismScope sets a count (1 or 2
 * here), the segment length in frames and an optional callback that receives each join's frame
 * number. The main test encodes one source both ways and compares the decoded length, the
 * Xing/LAME header fields, the signal-to-noise ratio, the error near each join against the error
 * elsewhere, and the file size. Further tests cover every preset and channel shape, sources
 * resampled before encoding, a source of one segment, a cancelled write and files with ID3 tags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <random>

#include <soxr.h>

#include "audiofile/audio_file.h"
#include "audiofile/lame/lame_header_frame.h"
#include "audiofile/lame/layer3_frame_splitter.h"
#include "audiofile/mp3_encoder_threads.h"
#include "audiofile/mp3_presets.h"
#include "audiofile/mp3_writer.h"
#include "audiofile/temporary_output.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/parallelism_scope.h"
#include "tests/support/temporary_folder.h"

namespace tonvale::audio {
namespace {

using testing::TemporaryFolder;

constexpr int rate = 44100;
// At 44.1 kHz a Layer III frame holds 1152 samples per channel.
constexpr int frameSamples = 1152;
// 1105 frames in total: the offset used to find where a join lands in the decoded stream.
constexpr int encoderDelay = 576 + 529;  // LAME's delay and the decoder's
// Short segments, so that a few seconds of audio hold many joins.
constexpr int segmentFrames = 24;

using testing::ParallelismScope;

std::vector<float> sweep(std::int64_t frames, int sourceRate = rate) {
  // A logarithmic sweep from 40 Hz to 16 kHz (or 0.4 × a lower rate), the
  // right channel a quarter turn behind the left.
  std::vector<float> samples(static_cast<std::size_t>(frames * 2));
  // growth is ln(top / 40). At 44100 Hz the top is 16 kHz and growth is ln 400; at 22050 Hz the
  // top is 0.4 × 22050 = 8820 Hz.
  const double seconds = static_cast<double>(frames) / sourceRate;
  const double growth = std::log(std::min(16000.0, 0.4 * sourceRate) / 40.0);
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sourceRate;
    // The phase integrates a frequency of 40·e^(growth·t/seconds) Hz. It starts at 40 Hz and
    // reaches the top frequency exactly at the end. The amplitude of 0.5 leaves headroom.
    const double phase =
        2.0 * std::numbers::pi * 40.0 * seconds / growth * (std::exp(growth * t / seconds) - 1.0);
    samples[static_cast<std::size_t>(2 * i)] = static_cast<float>(0.5 * std::sin(phase));
    samples[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(0.5 * std::cos(phase));
  }
  return samples;
}

std::vector<float> noise(std::int64_t frames) {
  // A fixed seed makes the noise, and so the encoders' output, the same on every run.
  std::mt19937 generator(2024);
  std::normal_distribution<float> spread(0.0f, 0.15f);
  std::vector<float> samples(static_cast<std::size_t>(frames * 2));
  // Gaussian noise with a spread of 0.15, clamped so that no sample leaves [-1, 1].
  for (float& sample : samples) sample = std::clamp(spread(generator), -1.0f, 1.0f);
  return samples;
}

// Tones whose vibrato sweeps them across most of the band several times a
// second, a little noise beneath: material for which the highest VBR
// settings want more than 320 kbit/s in frame after frame, so that every
// frame leans on the bit reservoir and two encoders' reservoirs differ at a
// join.
std::vector<float> denseSweeps(std::int64_t frames) {
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> hiss(-0.01f, 0.01f);
  std::vector<float> samples(static_cast<std::size_t>(frames * 2));
  constexpr double twoPi = 2.0 * std::numbers::pi;
  for (std::int64_t i = 0; i < frames; ++i) {
    // Late in a long vibrato, where its swing has grown to kilohertz.
    const double t = 160.0 + static_cast<double>(i) / rate;
    // The vibrato term sits inside the phase multiplied by t, so the frequency swing grows with
    // time. The swing is about 2·2π·5·t Hz, near 10 kHz at t = 160 s on the left. The right
    // channel's 4.3 Hz vibrato gives about 8.6 kHz.
    const double left = 0.18 * std::sin(twoPi * (220 + 2 * std::sin(twoPi * 5 * t)) * t) *
                            (0.6 + 0.4 * std::sin(twoPi * 0.25 * t)) +
                        0.09 * std::sin(twoPi * 440.5 * t) +
                        0.05 * std::sin(twoPi * 659 * t) * (0.5 + 0.5 * std::sin(twoPi * 0.7 * t));
    const double right = 0.16 * std::sin(twoPi * (277 + 2 * std::sin(twoPi * 4.3 * t)) * t) *
                             (0.6 + 0.4 * std::sin(twoPi * 0.2 * t)) +
                         0.08 * std::sin(twoPi * 554 * t) +
                         0.05 * std::sin(twoPi * 830 * t) * (0.5 + 0.5 * std::sin(twoPi * 0.9 * t));
    // Uniform hiss of at most ±0.01 is added to each sample separately.
    samples[static_cast<std::size_t>(2 * i)] = static_cast<float>(left) + hiss(generator);
    samples[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(right) + hiss(generator);
  }
  return samples;
}

// Writes `samples` in half-second blocks, as the conversion job does; commits
// unless told not to (the job cancelled).
void encode(const std::string& path, const Mp3EncoderSettings& settings,
            const std::vector<float>& samples, int sourceRate = rate, int channels = 2,
            bool commit = true) {
  AudioFile writer;
  writer.attachEncoderSettings(settings);
  writer.createForWriting(path);
  writer.setOutputStream(sourceRate, channels);
  // A block of sourceRate floats is half a second of interleaved stereo, and the last block takes
  // whatever is left. With four channels a block is a quarter second.
  const auto block = static_cast<std::size_t>(sourceRate);
  for (std::size_t at = 0; at < samples.size(); at += block) {
    writer.writeBlock({samples.data() + at, std::min(block, samples.size() - at)});
  }
  // Without commit, the writer goes out of scope unfinished, which stands for a cancelled job.
  if (commit) writer.commit();
}

// Numbers of the preset table.
constexpr int v0 = 5;
constexpr int v2 = 7;
constexpr int abr192 = 16;

Mp3EncoderSettings presetSettings(int preset) {
  Mp3EncoderSettings settings;
  settings.setPreset(static_cast<std::int16_t>(preset));
  return settings;
}

// The fields these tests compare: the frame and byte counts from the Xing part; the delay,
// padding, music length and music CRC from the LAME part; and whether the tag's own CRC checks
// out.
struct LameHeader {
  std::uint32_t frames = 0;
  std::uint32_t bytes = 0;
  int delay = 0;
  int padding = 0;
  std::uint32_t musicLength = 0;
  std::uint16_t musicCrc = 0;
  bool tagCrcMatches = false;
};

// Reads count bytes starting at at, most significant first. For example, bytes 01 02 03 with a
// count of 3 give 0x010203.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The Xing/LAME frame at the start of an MPEG-1 stereo file without ID3 tag.
LameHeader readLameHeader(const std::string& file) {
  // 36 is the 4-byte frame header plus 32 bytes of MPEG-1 stereo side information, where the Xing
  // or Info tag starts. An ID3v2 tag in front would shift it, as the tagged test below allows for.
  constexpr std::size_t xing = 36;
  LameHeader header;
  const std::string tag = file.substr(xing, 4);
  EXPECT_TRUE(tag == "Xing" || tag == "Info") << tag;
  header.frames = bigEndian(file, xing + 8, 4);
  header.bytes = bigEndian(file, xing + 12, 4);
  // The LAME part starts 120 bytes past the tag. Those bytes are the four-byte name, the flags,
  // the frame count, the byte count, the 100-byte table of contents and the quality field.
  const std::size_t lame = xing + 120;
  // Delay and padding share three bytes, 12 bits each. For example, a delay of 576 and padding of
  // 1000 are stored as 0x2403E8.
  const std::uint32_t delayPadding = bigEndian(file, lame + 21, 3);
  header.delay = static_cast<int>(delayPadding >> 12);
  header.padding = static_cast<int>(delayPadding & 0xFFF);
  header.musicLength = bigEndian(file, lame + 28, 4);
  header.musicCrc = static_cast<std::uint16_t>(bigEndian(file, lame + 32, 2));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  // The LAME tag's CRC covers every byte of the frame before the CRC field. Since nothing precedes
  // the frame, that is the first lame + 34 bytes of the file.
  header.tagCrcMatches = lame::lameCrc(0, bytes, lame + 34) == bigEndian(file, lame + 34, 2);
  return header;
}

// Takes the file apart frame by frame; the splitter refuses a frame whose
// main data reaches back beyond the bytes before it.
std::size_t countValidFrames(const std::string& file) {
  std::size_t frames = 0;
  // Counts each frame the splitter hands to the callback. The main test compares this count with
  // the frame count in the header.
  lame::Layer3FrameSplitter splitter([&frames](lame::Layer3Frame&&, std::size_t) { ++frames; },
                                     false);
  splitter.feed(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  splitter.finish();
  // An empty trailer means no bytes followed the last frame. A non-empty header frame means the
  // Xing/LAME frame was recognised.
  EXPECT_TRUE(splitter.trailer().empty());
  EXPECT_FALSE(splitter.headerFrame().empty());
  return frames;
}

struct ErrorPeaks {
  double nearJoins = 0.0;
  double elsewhere = 0.0;
};

// The largest sample error within 10 ms of a join and everywhere else. A
// join at frame n lies where that frame's audio begins in the decoded
// stream, n frames less the encoder's and the decoder's delay.
ErrorPeaks errorPeaks(const std::vector<float>& source, const std::vector<float>& decoded,
                      const std::vector<std::uint64_t>& joins) {
  // A margin of 441 frames is 10 ms at 44100 Hz. For example, a join at frame 24 starts at 24·1152
  // − 1105 = 26543 decoded frames. decoded must hold at least as many samples as source, and the
  // main test asserts equal lengths first.
  const auto margin = static_cast<std::int64_t>(rate / 100);
  const auto frames = static_cast<std::int64_t>(source.size() / 2);
  std::vector<bool> near(static_cast<std::size_t>(frames), false);
  for (const std::uint64_t join : joins) {
    const auto at = static_cast<std::int64_t>(join) * frameSamples - encoderDelay;
    // The range is clipped to [0, frames), so a join near either end marks only frames that exist.
    for (std::int64_t i = std::max<std::int64_t>(at - margin, 0); i < std::min(at + margin, frames);
         ++i) {
      near[static_cast<std::size_t>(i)] = true;
    }
  }
  ErrorPeaks peaks;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const double error = std::abs(static_cast<double>(source[i]) - decoded[i]);
    // Interleaved stereo sample i belongs to frame i / 2, so both channels of a marked frame count
    // as near a join.
    double& peak = near[i / 2] ? peaks.nearJoins : peaks.elsewhere;
    peak = std::max(peak, error);
  }
  return peaks;
}

// The largest sample error within 10 ms of each join.
std::vector<double> errorAtEachJoin(const std::vector<float>& source,
                                    const std::vector<float>& decoded,
                                    const std::vector<std::uint64_t>& joins) {
  const auto margin = static_cast<std::int64_t>(rate / 100);
  // Unlike errorPeaks, this is bounded by the shorter of the two buffers. It gives one peak per
  // join rather than a single overall one.
  const auto frames = static_cast<std::int64_t>(std::min(source.size(), decoded.size()) / 2);
  std::vector<double> peaks;
  for (const std::uint64_t join : joins) {
    const auto at = static_cast<std::int64_t>(join) * frameSamples - encoderDelay;
    double peak = 0.0;
    for (std::int64_t i = std::max<std::int64_t>(at - margin, 0); i < std::min(at + margin, frames);
         ++i) {
      for (std::size_t channel = 0; channel < 2; ++channel) {
        const auto sample = static_cast<std::size_t>(2 * i) + channel;
        peak = std::max(peak, std::abs(static_cast<double>(source[sample]) - decoded[sample]));
      }
    }
    peaks.push_back(peak);
  }
  return peaks;
}

enum class Material { sweep, noise, denseSweeps };

struct JoinCase {
  const char* name;
  Mp3EncoderSettings settings;
  Material material;
  // The fraction by which the joined file may exceed the single encoder's file in size.
  double sizeTolerance;
  int constantKbps;  // 0 for ABR and VBR
};

class JoinedMp3 : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinedMp3, DecodesLikeTheSingleEncoderAtTheSourcesExactLength) {
  const JoinCase& c = GetParam();
  TemporaryFolder folder;
  // Six seconds and a bit: five joins, the last segment longer than the rest.
  const std::int64_t frames = 6 * rate + 777;
  const auto source = c.material == Material::noise         ? noise(frames)
                      : c.material == Material::denseSweeps ? denseSweeps(frames)
                                                            : sweep(frames);
  const std::string single = folder.file("single.mp3");
  const std::string joined = folder.file("joined.mp3");
  {
    // The block ends the scope before anything is decoded, so its settings apply to this encode
    // only. The count of 1 gives the single-encoder reference.
    const ParallelismScope one({1, segmentFrames, {}});
    encode(single, c.settings, source);
  }
  std::vector<std::uint64_t> joins;
  {
    // The callback records the frame number of each join, in order.
    const ParallelismScope two(
        {2, segmentFrames, [&joins](std::uint64_t frame) { joins.push_back(frame); }});
    encode(joined, c.settings, source);
  }
  // One join per segment boundary that has the few frames of audio after it
  // that both encoders make, each among those frames: from four before the
  // boundary to the first after the earlier encoder's last.
  ASSERT_EQ(joins.size(), static_cast<std::size_t>((frames / frameSamples - 6) / segmentFrames));
  for (std::size_t k = 0; k < joins.size(); ++k) {
    // Join k belongs to the boundary (k + 1)·24 and may fall from 4 frames before it to 5 after.
    // For k = 0 that is frames 20 to 29.
    const auto boundary = static_cast<std::uint64_t>((k + 1) * segmentFrames);
    EXPECT_GE(joins[k], boundary - 4);
    EXPECT_LE(joins[k], boundary + 5);
  }
  const auto singleAudio = testing::readAllFrames(single);
  const auto joinedAudio = testing::readAllFrames(joined);

  // The announced length and the frames delivered must both equal the source's, so the header's
  // delay and padding have to trim the joined stream exactly.
  EXPECT_EQ(joinedAudio.length, frames);
  ASSERT_EQ(joinedAudio.frames(), frames);

  const std::string singleBytes = testing::readFileBytes(single);
  const std::string joinedBytes = testing::readFileBytes(joined);
  const LameHeader singleHeader = readLameHeader(singleBytes);
  const LameHeader joinedHeader = readLameHeader(joinedBytes);
  const std::size_t audioFrames = countValidFrames(joinedBytes);
  // The header must count the frames actually in the file, the same number as the single
  // encoder's. Its byte and music-length fields must equal the whole file, which has no tags.
  EXPECT_EQ(joinedHeader.frames, audioFrames);
  EXPECT_EQ(joinedHeader.frames, singleHeader.frames);
  EXPECT_EQ(joinedHeader.bytes, joinedBytes.size());
  EXPECT_EQ(joinedHeader.musicLength, joinedBytes.size());
  EXPECT_EQ(joinedHeader.delay, singleHeader.delay);
  EXPECT_EQ(joinedHeader.padding, singleHeader.padding);
  EXPECT_TRUE(joinedHeader.tagCrcMatches);

  // With a lag of 0, the decoded audio must line up with the source without any shift. The joined
  // file may lose at most 0.2 dB against the single encoder.
  const double singleSnr = testing::snrAfterAlignment(source, singleAudio.samples, 2, 0);
  const double joinedSnr = testing::snrAfterAlignment(source, joinedAudio.samples, 2, 0);
  RecordProperty("single_snr_db", std::to_string(singleSnr));
  RecordProperty("joined_snr_db", std::to_string(joinedSnr));
  EXPECT_GT(joinedSnr, singleSnr - 0.2);

  // A click or gap at a join would push the peak error there above what the codec does elsewhere.
  const ErrorPeaks peaks = errorPeaks(source, joinedAudio.samples, joins);
  RecordProperty("peak_near_joins", std::to_string(peaks.nearJoins));
  RecordProperty("peak_elsewhere", std::to_string(peaks.elsewhere));
  EXPECT_LE(peaks.nearJoins, peaks.elsewhere);

  const auto singleSize = static_cast<double>(singleBytes.size());
  RecordProperty("size_ratio",
                 std::to_string(static_cast<double>(joinedBytes.size()) / singleSize));
  EXPECT_LE(static_cast<double>(joinedBytes.size()), singleSize * (1.0 + c.sizeTolerance));
  // The constant-rate cases must keep one bit rate in every frame read, so no join may change it.
  if (c.constantKbps > 0) {
    for (const auto& frame : testing::readMpegFrames(joined))
      EXPECT_EQ(frame.bitrate, c.constantKbps);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SettingsAndMaterial, JoinedMp3,
    ::testing::Values(JoinCase{"Cbr128Sweep", testing::customMp3Settings(44100, 128, 2),
                               Material::sweep, 0.01, 128},
                      JoinCase{"Cbr128Noise", testing::customMp3Settings(44100, 128, 2),
                               Material::noise, 0.01, 128},
                      JoinCase{"V2Sweep", presetSettings(v2), Material::sweep, 0.05, 0},
                      JoinCase{"V2Noise", presetSettings(v2), Material::noise, 0.05, 0},
                      JoinCase{"V0DenseSweeps", presetSettings(v0), Material::denseSweeps, 0.05, 0},
                      JoinCase{"V2DenseSweeps", presetSettings(v2), Material::denseSweeps, 0.05, 0},
                      JoinCase{"Abr192Sweep", presetSettings(abr192), Material::sweep, 0.05, 0},
                      JoinCase{"Abr192Noise", presetSettings(abr192), Material::noise, 0.05, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
  std::string name;
  Mp3EncoderSettings settings;
  int rate;
  int channels;
};

// gtest test names allow only letters, digits and underscores, so spaces are removed from each
// preset name; a name such as ABR 192 becomes ABR192. Each preset runs as 44.1 kHz stereo, and
// four custom shapes follow.
std::vector<ShapeCase> everyPresetAndShape() {
  std::vector<ShapeCase> cases;
  for (const Mp3Preset& preset : mp3Presets()) {
    std::string name(preset.name);
    std::erase(name, ' ');
    cases.push_back({name, presetSettings(preset.number), rate, 2});
  }
  cases.push_back({"Mono", testing::customMp3Settings(44100, 96, 1), rate, 1});
  cases.push_back({"Rate48k", testing::customMp3Settings(48000, 192, 2), 48000, 2});
  // MPEG-2: frames of 576 samples and a smaller reservoir.
  cases.push_back({"Mpeg2At22050", testing::customMp3Settings(22050, 64, 2), 22050, 2});
  // Four source channels against two-channel settings, so the writer has to mix them down to two.
  cases.push_back({"FourChannelsMixedDown", testing::customMp3Settings(44100, 128, 2), rate, 4});
  return cases;
}

class JoinedMp3Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(JoinedMp3Shape, IsGaplessAndEveryFrameDecodes) {
  const ShapeCase& c = GetParam();
  TemporaryFolder folder;
  const std::string path = folder.file("joined.mp3");
  // Four segments and a part of one.
  const std::int64_t frames = std::int64_t{4} * segmentFrames * 1152 * c.rate / rate + 1001;
  const auto source = testing::musicLikeSamples(c.rate, c.channels, frames);
  {
    const ParallelismScope two({2, segmentFrames, {}});
    encode(path, c.settings, source, c.rate, c.channels);
  }
  const auto decoded = testing::readAllFrames(path);
  EXPECT_EQ(decoded.length, frames);
  EXPECT_EQ(decoded.frames(), frames);
  const std::string bytes = testing::readFileBytes(path);
  std::size_t audioFrames = 0;
  lame::Layer3FrameSplitter splitter(
      [&audioFrames](lame::Layer3Frame&&, std::size_t) { ++audioFrames; }, false);
  // The splitter throws on a frame whose main data reaches back before the bytes it has seen, so a
  // broken reservoir at a join fails here.
  EXPECT_NO_THROW(splitter.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_FALSE(splitter.headerFrame().empty());
  // More than 96 audio frames: the four full segments' worth, plus part of another.
  EXPECT_GT(audioFrames, std::size_t{4 * segmentFrames});
  const int outputChannels = std::min(c.channels, 2);
  // Output is mono when either the settings or the source are mono. Otherwise it has at most two
  // channels, so the four-channel case decodes as stereo.
  if (c.settings.channels() == 1 || c.channels == 1) {
    EXPECT_EQ(decoded.channels, 1);
  } else {
    EXPECT_EQ(decoded.channels, outputChannels);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPresetAndShape, JoinedMp3Shape,
                         ::testing::ValuesIn(everyPresetAndShape()),
                         [](const auto& info) { return info.param.name; });

// The source resampled by libsoxr alone, with the recipe the writer uses.
std::vector<float> resampledBySoxr(const std::vector<float>& source, int from, int to) {
  const std::size_t frames = source.size() / 2;
  // The buffer holds the expected length plus 1000 frames of room. soxr_oneshot reports in made
  // how many frames it wrote, and the vector is cut to that.
  std::vector<float> resampled(
      (frames * static_cast<std::size_t>(to) / static_cast<std::size_t>(from) + 1000) * 2);
  std::size_t made = 0;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_error_t error =
      soxr_oneshot(from, to, 2, source.data(), frames, nullptr, resampled.data(),
                   resampled.size() / 2, &made, &io, &quality, nullptr);
  EXPECT_EQ(error, nullptr);
  resampled.resize(made * 2);
  return resampled;
}

struct ResampledCase {
  const char* name;
  int sourceRate;
};

// gtest prints a parameter through PrintTo in test names and failure messages. Without it, a
// struct like this would print as raw bytes.
void PrintTo(const ResampledCase& c, std::ostream* out) {
  *out << c.name;
}

class ResampledJoin : public ::testing::TestWithParam<ResampledCase> {};

// A source at another rate than the settings': resampled once, in order,
// before any encoder, so that one encoder and the segment encoders get the
// same samples and the joins fall as they do at the source's own rate.
TEST_P(ResampledJoin, KeepsTheResampledLengthAndSoundWithoutAClickAtAJoin) {
  const ResampledCase& c = GetParam();
  TemporaryFolder folder;
  const Mp3EncoderSettings settings = testing::customMp3Settings(rate, 128, 2);
  const std::int64_t frames = std::int64_t{6} * c.sourceRate + 777;
  const auto source = sweep(frames, c.sourceRate);
  const auto reference = resampledBySoxr(source, c.sourceRate, rate);
  // For From48000: 288777 source frames × 44100 / 48000 ≈ 265313.9, rounded to 265314. For
  // From22050: 133077 frames double to 266154.
  const std::int64_t expectedFrames =
      std::llround(static_cast<double>(frames) * rate / c.sourceRate);
  // The reference must already have the rounded length that both files are held to below.
  ASSERT_EQ(static_cast<std::int64_t>(reference.size() / 2), expectedFrames);

  const std::string single = folder.file("single.mp3");
  const std::string joined = folder.file("joined.mp3");
  {
    const ParallelismScope one({1, segmentFrames, {}});
    encode(single, settings, source, c.sourceRate);
  }
  std::vector<std::uint64_t> joins;
  {
    const ParallelismScope two(
        {2, segmentFrames, [&joins](std::uint64_t frame) { joins.push_back(frame); }});
    encode(joined, settings, source, c.sourceRate);
  }
  // Joins are counted from the resampled length, because segments are measured in the encoder's
  // frames.
  ASSERT_EQ(joins.size(),
            static_cast<std::size_t>((expectedFrames / frameSamples - 6) / segmentFrames));

  const auto singleAudio = testing::readAllFrames(single);
  const auto joinedAudio = testing::readAllFrames(joined);
  for (const auto* decoded : {&singleAudio, &joinedAudio}) {
    EXPECT_EQ(decoded->rate, rate);
    EXPECT_EQ(decoded->length, expectedFrames);
    EXPECT_EQ(decoded->frames(), expectedFrames);
  }
  // The sizes must be equal so errorPeaks and errorAtEachJoin can index the decoded samples by the
  // reference.
  ASSERT_EQ(joinedAudio.samples.size(), reference.size());
  const LameHeader singleHeader = readLameHeader(testing::readFileBytes(single));
  const LameHeader joinedHeader = readLameHeader(testing::readFileBytes(joined));
  EXPECT_EQ(joinedHeader.frames, singleHeader.frames);
  EXPECT_EQ(joinedHeader.delay, singleHeader.delay);
  EXPECT_EQ(joinedHeader.padding, singleHeader.padding);

  // Without a lag: the resampler's own delay is gone from both.
  const double singleSnr = testing::snrAfterAlignment(reference, singleAudio.samples, 2, 0);
  const double joinedSnr = testing::snrAfterAlignment(reference, joinedAudio.samples, 2, 0);
  RecordProperty("single_snr_db", std::to_string(singleSnr));
  RecordProperty("joined_snr_db", std::to_string(joinedSnr));
  EXPECT_GT(singleSnr, 15.0);
  EXPECT_GT(joinedSnr, singleSnr - 0.2);
  // One encoder and the segment encoders got the same samples: away from
  // the joins their encoders settle on the same frames, and the two outputs
  // differ by far less than either differs from the source (85 dB and more
  // here, against 26 dB).
  const double betweenSnr =
      testing::snrAfterAlignment(singleAudio.samples, joinedAudio.samples, 2, 0);
  RecordProperty("single_vs_joined_snr_db", std::to_string(betweenSnr));
  // Comparing the two decodes with each other must score at least 20 dB above the single decode
  // against the reference.
  EXPECT_GT(betweenSnr, singleSnr + 20.0);

  const ErrorPeaks peaks = errorPeaks(reference, joinedAudio.samples, joins);
  RecordProperty("peak_elsewhere", std::to_string(peaks.elsewhere));
  const std::vector<double> atJoins = errorAtEachJoin(reference, joinedAudio.samples, joins);
  for (std::size_t k = 0; k < atJoins.size(); ++k) {
    RecordProperty("peak_at_join_" + std::to_string(k), std::to_string(atJoins[k]));
    // Each join separately, not only the worst one, must stay within the peak error found away
    // from the joins.
    EXPECT_LE(atJoins[k], peaks.elsewhere) << "join " << k << " at frame " << joins[k];
  }
}

INSTANTIATE_TEST_SUITE_P(SourceRates, ResampledJoin,
                         ::testing::Values(ResampledCase{"From48000", 48000},
                                           ResampledCase{"From22050", 22050}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneSegmentCase {
  const char* name;
  int sourceRate;
  Mp3EncoderSettings settings;
};

void PrintTo(const OneSegmentCase& c, std::ostream* out) {
  *out << c.name;
}

class OneSegment : public ::testing::TestWithParam<OneSegmentCase> {};

TEST_P(OneSegment, TakesThePlainPathAndGivesTheSingleEncodersBytes) {
  const OneSegmentCase& c = GetParam();
  TemporaryFolder folder;
  // One segment of output frames, counted at the encoder's rate.
  const auto source = sweep(std::int64_t{segmentFrames} * 1152 * c.sourceRate / rate, c.sourceRate);
  {
    const ParallelismScope one({1, segmentFrames, {}});
    encode(folder.file("plain.mp3"), c.settings, source, c.sourceRate);
  }
  {
    const ParallelismScope two({2, segmentFrames, {}});
    encode(folder.file("short.mp3"), c.settings, source, c.sourceRate);
  }
  // With only one segment, two encoders must yield the single encoder's file byte for byte.
  EXPECT_EQ(testing::readFileBytes(folder.file("short.mp3")),
            testing::readFileBytes(folder.file("plain.mp3")));
}

INSTANTIATE_TEST_SUITE_P(
    JoinedMp3Writer, OneSegment,
    ::testing::Values(OneSegmentCase{"AtTheSourcesRate", rate, presetSettings(v2)},
                      OneSegmentCase{"ResampledFrom48000", 48000,
                                     testing::customMp3Settings(rate, 128, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinedMp3Writer, LeavesNothingWhenClosedInTheMiddle) {
  TemporaryFolder folder;
  const std::string path = folder.file("cancelled.mp3");
  // The file already exists with known contents, and the cancelled write must leave it unchanged.
  testing::writeTextFile(path, "the old file");
  // 20 segments of noise, so the write is well under way when it is abandoned.
  const auto source = noise(20 * segmentFrames * 1152);
  {
    const ParallelismScope two({2, segmentFrames, {}});
    encode(path, presetSettings(v2), source, rate, 2, false);
  }
  EXPECT_EQ(testing::readFileBytes(path), "the old file");
  // Exactly one directory entry must remain: the old file, with no temporary output left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The tags open and close the file on both paths: the ID3v2 tag first, the
// header frame right after it where the audio starts, the ID3v1 tag last.
class Mp3AfterTag : public ::testing::TestWithParam<int> {};

TEST_P(Mp3AfterTag, KeepsTheTagsAndWritesTheHeaderFrameWhereTheAudioStarts) {
  TemporaryFolder folder;
  const std::string path = folder.file("tagged.mp3");
  const std::int64_t frames = 4 * segmentFrames * frameSamples + 500;
  const auto source = sweep(frames);
  TagSet tags;
  // A title in non-ASCII characters, so the round trip covers text beyond ASCII.
  tags.set(TagField::title, "\u041f\u0440\u043e\u0449\u0430\u043d\u0438\u0435");
  tags.set(TagField::artist, "Ann Lee");
  {
    // The parameter, 1 or 2, is the scope's count, so the same checks run on the plain path and
    // the joined path.
    const ParallelismScope scope({GetParam(), segmentFrames, {}});
    // The writer is driven directly here. TemporaryOutput keeps the result out of place until
    // commit, which follows the writer's finish.
    TemporaryOutput output(path);
    const auto writer = openMp3Writer(output, presetSettings(v2), rate, 2, tags);
    writer->writeFrames(source.data(), static_cast<std::size_t>(frames));
    writer->finish();
    output.commit();
  }
  const std::string bytes = testing::readFileBytes(path);
  ASSERT_GT(bytes.size(), 10u + 128u);
  ASSERT_EQ(bytes.substr(0, 3), "ID3");
  // The tag's size: four 7-bit bytes after the flags, then the 10-byte header.
  std::size_t id3v2Size = 10;
  for (int i = 6; i < 10; ++i)
    id3v2Size += static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]) & 0x7f)
                 << (7 * (9 - i));
  // The Xing tag must sit 36 bytes into the first frame, which starts right where the ID3v2 tag
  // ends.
  EXPECT_EQ(bytes.substr(id3v2Size + 36, 4), "Xing");
  // An ID3v1 tag fills the last 128 bytes and opens with TAG.
  EXPECT_EQ(bytes.substr(bytes.size() - 128, 3), "TAG");

  const auto decoded = testing::readAllFrames(path);
  // The tags must not change the decoded length.
  EXPECT_EQ(decoded.length, frames);
  EXPECT_EQ(decoded.frames(), frames);
  AudioFile reader;
  reader.openForReading(path, 0, 1);
  EXPECT_EQ(reader.tags().get(TagField::title), tags.get(TagField::title));
  EXPECT_EQ(reader.tags().get(TagField::artist), "Ann Lee");
}

// Each instance is named after its path: 1 is Plain and 2 is Joined.
INSTANTIATE_TEST_SUITE_P(PlainAndJoined, Mp3AfterTag, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Plain" : "Joined"; });

}  // namespace
}  // namespace tonvale::audio
