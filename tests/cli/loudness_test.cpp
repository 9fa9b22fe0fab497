// Loudness normalisation and ReplayGain tags through kestra-cli, judged by
// tools that share no code with ours: ffmpeg's ebur128 filter measures the
// outputs, ffprobe reads their tags back.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace tonvale::testing {
namespace {

using LoudnessTest = CliTest;

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;
const std::vector<std::string> cd128{"-b", "128", "-r", "44100", "--stereo"};

// Material of three kinds, stereo, `seconds` long, at a level set by `gain`.
enum class Material { speech, sine, music };

// Syllables of a voiced sound (a 140 Hz buzz through two formants) with
// pauses between words, as the gate of a loudness meter meets speech.
std::vector<float> speechLike(std::int64_t frames, double gain) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
  std::uint32_t noise = 12345;
  for (std::int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double syllable = std::fmod(t, 0.25) / 0.25;  // four syllables a second
    const bool pause = std::fmod(t, 1.6) > 1.25;        // a pause after each word
    const double envelope = pause ? 0.0 : std::sin(pi * syllable);
    double voiced = 0;
    for (int harmonic = 1; harmonic <= 20; ++harmonic) {
      const double f = 140.0 * harmonic * (1.0 + 0.03 * std::sin(2 * pi * 0.7 * t));
      const double formants =
          1.0 / (1.0 + std::pow((f - 700) / 150, 2)) + 0.5 / (1.0 + std::pow((f - 1800) / 200, 2));
      voiced += formants * std::sin(2 * pi * f * t) / harmonic;
    }
    noise = noise * 1664525u + 1013904223u;
    const double hiss = (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.02;
    const auto value = static_cast<float>(gain * (envelope * voiced + hiss));
    samples[2 * static_cast<std::size_t>(i)] = value;
    samples[2 * static_cast<std::size_t>(i) + 1] = value * 0.9f;
  }
  return samples;
}

std::vector<float> material(Material kind, std::int64_t frames, double gain) {
  switch (kind) {
    case Material::speech:
      return speechLike(frames, gain);
    case Material::sine: {
      std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
      for (std::int64_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(gain * std::sin(2 * pi * 997.0 * i / rate));
        samples[2 * static_cast<std::size_t>(i)] = value;
        samples[2 * static_cast<std::size_t>(i) + 1] = value;
      }
      return samples;
    }
    case Material::music:
      break;
  }
  std::vector<float> samples = musicLikeSamples(rate, 2, frames);
  for (float& sample : samples) sample = static_cast<float>(sample * gain);
  return samples;
}

const char* materialName(Material kind) {
  switch (kind) {
    case Material::speech:
      return "speech";
    case Material::sine:
      return "sine";
    case Material::music:
      return "music";
  }
  return "";
}

// What ffmpeg's ebur128 filter says of a whole file.
struct Measured {
  double integrated = 0;  // LUFS
  double truePeak = 0;    // dBTP
};

double numberAfter(const std::string& text, const std::string& label, std::size_t from) {
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) return NAN;
  return std::stod(text.substr(at + label.size()));
}

Measured ffmpegLoudness(const std::string& path) {
  const ProcessResult result =
      runProcess("/usr/bin/ffmpeg", {"-nostdin", "-hide_banner", "-nostats", "-i", path, "-af",
                                     "ebur128=peak=true", "-f", "null", "-"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::size_t summary = result.err.rfind("Summary:");
  EXPECT_NE(summary, std::string::npos) << result.err;
  if (summary == std::string::npos) return {NAN, NAN};
  return {numberAfter(result.err, "I:", summary), numberAfter(result.err, "Peak:", summary)};
}

// The format tags ffprobe finds in a file, by name.
std::map<std::string, std::string> ffprobeTags(const std::string& path) {
  const ProcessResult result = runProcess(
      "/usr/bin/ffprobe",
      {"-v", "error", "-show_entries", "format_tags", "-of", "default=noprint_wrappers=1", path});
  EXPECT_EQ(result.status, 0) << result.err;
  std::map<std::string, std::string> tags;
  std::size_t start = 0;
  while (start < result.out.size()) {
    std::size_t end = result.out.find('\n', start);
    if (end == std::string::npos) end = result.out.size();
    const std::string line = result.out.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find('=');
    if (!line.starts_with("TAG:") || equals == std::string::npos) continue;
    tags[line.substr(4, equals - 4)] = line.substr(equals + 1);
  }
  return tags;
}

// A gain tag's figure: "-3.21 dB" gives -3.21.
double gainIn(const std::string& text) {
  EXPECT_TRUE(text.ends_with(" dB")) << text;
  return std::stod(text);
}

// The ReplayGain fields of the LAME tag in the first frame after the ID3v2
// tag, read straight from the bytes: the peak (full scale 1.0) and the two
// gain fields as stored.
struct LameTagGain {
  double peak = 0;
  std::uint16_t radio = 0;
  std::uint16_t audiophile = 0;
};

std::optional<LameTagGain> lameTagGain(const std::string& path) {
  const std::string bytes = readFileBytes(path);
  std::size_t at = 0;
  if (bytes.starts_with("ID3")) {
    at = 10;
    for (int i = 6; i < 10; ++i) at += static_cast<std::size_t>(bytes[i] & 0x7F) << (7 * (9 - i));
  }
  const std::size_t info = bytes.find("Info", at);
  const std::size_t lame = bytes.find("LAME", at);
  if (info == std::string::npos || lame == std::string::npos || lame > at + 400) return {};
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[lame + i]); };
  LameTagGain gain;
  const std::uint32_t peak =
      (std::uint32_t{byte(11)} << 24) | (byte(12) << 16) | (byte(13) << 8) | byte(14);
  gain.peak = peak / static_cast<double>(1 << 23);
  gain.radio = static_cast<std::uint16_t>((byte(15) << 8) | byte(16));
  gain.audiophile = static_cast<std::uint16_t>((byte(17) << 8) | byte(18));
  return gain;
}

// A LAME tag gain field as a number of dB: name code, originator, sign and
// tenths of a dB.
struct GainField {
  int name;
  int originator;
  double db;
};
GainField decode(std::uint16_t field) {
  const int tenths = field & 0x1FF;
  return {field >> 13, (field >> 10) & 7, ((field & 0x200) != 0 ? -tenths : tenths) / 10.0};
}

std::vector<std::string> withFiles(std::vector<std::string> options,
                                   const std::vector<std::string>& files) {
  options.insert(options.end(), files.begin(), files.end());
  return options;
}

// Normalised outputs, WAV and MP3, from speech-like, sine and music-like
// material, louder and quieter than the target.
TEST_F(LoudnessTest, NormalisedOutputsMeetTheTargetWithinHalfALoudnessUnit) {
  struct Case {
    Material kind;
    double gain;
    const char* output;  // ".mp3": made from a WAV; ".wav": decoded from an MP3
    int target;
  };
  const Case cases[] = {
      {Material::speech, 0.05, ".mp3", -16}, {Material::speech, 0.3, ".wav", -23},
      {Material::sine, 0.02, ".mp3", -20},   {Material::sine, 0.5, ".wav", -16},
      {Material::music, 1.0, ".mp3", -16},   {Material::music, 0.1, ".wav", -31},
  };
  constexpr std::int64_t frames = 8 * rate;
  for (const Case& c : cases) {
    const std::string name = std::string(materialName(c.kind)) + std::to_string(c.target);
    SCOPED_TRACE(name + c.output);
    const std::string source = file(name + (std::string(c.output) == ".mp3" ? ".wav" : ".mp3"));
    writeThroughAudioFile(source, rate, 2, material(c.kind, frames, c.gain));
    const ProcessResult result =
        run(withFiles(cd128, {"-q", "--loudness", std::to_string(c.target), "--original", source}));
    ASSERT_EQ(result.status, 0) << result.err;

    const Measured measured = ffmpegLoudness(file(name + c.output));
    // Within the half LU asked for, and closer: the MP3 encoder's own loss
    // of loudness (half a LU at 128 kbit/s) is made up for.
    EXPECT_NEAR(measured.integrated, c.target, 0.3);
    EXPECT_LE(measured.truePeak, -1.0);
  }
}

// A source whose peaks stand far above its loudness cannot reach a loud
// target: its gain stops where the true peak meets the ceiling, and its line
// says where it ended.
TEST_F(LoudnessTest, ALoudTargetIsHeldBackByTheTruePeakCeiling) {
  for (const char* output : {".mp3", ".wav"}) {
    SCOPED_TRACE(output);
    const bool toMp3 = std::string(output) == ".mp3";
    const std::string name = toMp3 ? "clicks" : "decoded";
    const std::string source = file(name + (toMp3 ? ".wav" : ".mp3"));
    std::vector<float> samples = material(Material::music, 6 * rate, 0.05);
    for (std::size_t i = 0; i < samples.size(); i += rate / 2) samples[i] = 0.95f;  // clicks
    writeThroughAudioFile(source, rate, 2, samples);

    const ProcessResult result = run(withFiles(cd128, {"--loudness", "-5", source}));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(source + ": \u2212"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("held there by the true-peak ceiling of \u22121.0 dBTP"),
              std::string::npos)
        << result.err;

    const Measured measured = ffmpegLoudness(file(name + output));
    EXPECT_LE(measured.truePeak, -1.0);
    EXPECT_LT(measured.integrated, -6.0) << "the ceiling, not the target, set the gain";
  }
}

// ReplayGain tags without normalisation: the audio is the one written
// without them, the tags say the source's loudness as ffmpeg measures it.
TEST_F(LoudnessTest, TrackTagsDescribeTheAudioAndLeaveItAsItIs) {
  std::filesystem::create_directories(file("plain"));
  std::filesystem::create_directories(file("tagged"));
  writeThroughAudioFile(file("voice.wav"), rate, 2, material(Material::speech, 6 * rate, 0.2));
  ASSERT_EQ(run(withFiles(cd128, {"-q", "-o", file("plain"), file("voice.wav")})).status, 0);
  const ProcessResult result = run(withFiles(
      cd128, {"--threads", "1", "--replaygain", "track", "-o", file("tagged"), file("voice.wav")}));
  ASSERT_EQ(result.status, 0) << result.err;

  const std::string tagged = file("tagged/voice.mp3");
  EXPECT_EQ(readAllFrames(tagged).samples, readAllFrames(file("plain/voice.mp3")).samples)
      << "the tags changed the audio";
  const std::map<std::string, std::string> tags = ffprobeTags(tagged);
  ASSERT_TRUE(tags.contains("REPLAYGAIN_TRACK_GAIN")) << result.err;
  ASSERT_TRUE(tags.contains("REPLAYGAIN_TRACK_PEAK"));
  EXPECT_FALSE(tags.contains("REPLAYGAIN_ALBUM_GAIN"));
  const double gain = gainIn(tags.at("REPLAYGAIN_TRACK_GAIN"));
  EXPECT_NEAR(gain, -18.0 - ffmpegLoudness(tagged).integrated, 0.5);
  const std::string peak = tags.at("REPLAYGAIN_TRACK_PEAK");
  EXPECT_EQ(peak.size(), 8u) << peak;  // "0.dddddd"
  EXPECT_GT(std::stod(peak), 0.1);
  EXPECT_LT(std::stod(peak), 1.0);

  // The LAME tag carries the same: the peak, and the track's gain as the
  // radio gain, set automatically; no album gain.
  const std::optional<LameTagGain> lame = lameTagGain(tagged);
  ASSERT_TRUE(lame);
  EXPECT_NEAR(lame->peak, std::stod(peak), 1e-5);
  const GainField radio = decode(lame->radio);
  EXPECT_EQ(radio.name, 1);
  EXPECT_EQ(radio.originator, 3);
  EXPECT_NEAR(radio.db, gain, 0.051);
  EXPECT_EQ(lame->audiophile, 0);

  // The line of the file says the same figures.
  char expected[64];
  std::snprintf(expected, sizeof expected, "track gain %s%.1f dB", gain < 0 ? "\u2212" : "+",
                std::fabs(gain));
  EXPECT_NE(result.err.find(expected), std::string::npos) << result.err;
}

// With normalisation and tags together, the tags describe the output.
TEST_F(LoudnessTest, TagsOfANormalisedOutputDescribeItAfterItsGain) {
  writeThroughAudioFile(file("tone.wav"), rate, 2, material(Material::sine, 5 * rate, 0.05));
  const ProcessResult result =
      run(withFiles(cd128, {"-q", "--loudness", "-14", "--replaygain", "track", file("tone.wav")}));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::map<std::string, std::string> tags = ffprobeTags(file("tone.mp3"));
  ASSERT_TRUE(tags.contains("REPLAYGAIN_TRACK_GAIN"));
  EXPECT_NEAR(gainIn(tags.at("REPLAYGAIN_TRACK_GAIN")), -4.0, 0.5);
}

// Album mode: every file of one folder carries the same album gain and
// peak, a figure of the folder's audio taken together; another folder is
// another album. The files run side by side.
TEST_F(LoudnessTest, AlbumGainIsTheSameInEveryFileOfAFolderAndDiffersBetweenFolders) {
  const std::map<std::string, std::vector<double>> albums{
      {"first", {0.05, 0.2, 0.6}},
      {"second", {0.02, 0.03}},
  };
  std::vector<std::string> sources;
  for (const auto& [album, gains] : albums) {
    std::filesystem::create_directories(file(album));
    for (std::size_t i = 0; i < gains.size(); ++i) {
      const std::string source = file(album + "/" + std::to_string(i + 1) + ".wav");
      writeThroughAudioFile(source, rate, 2,
                            material(i % 2 == 0 ? Material::music : Material::speech,
                                     (3 + static_cast<std::int64_t>(i)) * rate, gains[i]));
      sources.push_back(source);
    }
  }
  const ProcessResult result = run(withFiles(
      cd128, {"-q", "--threads", "2", "--replaygain", "album", file("first"), file("second")}));
  ASSERT_EQ(result.status, 0) << result.err;

  std::map<std::string, std::string> albumGains;
  for (const auto& [album, gains] : albums) {
    SCOPED_TRACE(album);
    std::vector<float> together;
    std::set<std::string> trackGains;
    for (std::size_t i = 0; i < gains.size(); ++i) {
      const std::string output = file(album + "/" + std::to_string(i + 1) + ".mp3");
      const std::map<std::string, std::string> tags = ffprobeTags(output);
      ASSERT_TRUE(tags.contains("REPLAYGAIN_ALBUM_GAIN")) << output;
      ASSERT_TRUE(tags.contains("REPLAYGAIN_ALBUM_PEAK")) << output;
      if (i == 0) {
        albumGains[album] = tags.at("REPLAYGAIN_ALBUM_GAIN");
      } else {
        EXPECT_EQ(tags.at("REPLAYGAIN_ALBUM_GAIN"), albumGains[album]) << output;
      }
      trackGains.insert(tags.at("REPLAYGAIN_TRACK_GAIN"));
      const std::optional<LameTagGain> lame = lameTagGain(output);
      ASSERT_TRUE(lame);
      const GainField audiophile = decode(lame->audiophile);
      EXPECT_EQ(audiophile.name, 2);
      EXPECT_NEAR(audiophile.db, gainIn(albumGains[album]), 0.051);
      const std::vector<float> decoded = readAllFrames(output).samples;
      together.insert(together.end(), decoded.begin(), decoded.end());
    }
    EXPECT_EQ(trackGains.size(), gains.size()) << "each track has its own gain";
    // The album as one stream, measured by ffmpeg.
    const std::string joined = file(album + "-joined.wav");
    writeWav(joined, rate, 2, together, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_NEAR(gainIn(albumGains[album]), -18.0 - ffmpegLoudness(joined).integrated, 0.5);
  }
  EXPECT_NE(albumGains["first"], albumGains["second"]);
}

// A silent file has no loudness: it is written as it is, and its line says so.
TEST_F(LoudnessTest, ASilentSourceIsLeftAtItsLevelAndSaysSo) {
  writeThroughAudioFile(file("quiet.wav"), rate, 2, std::vector<float>(2 * 2 * rate, 0.0f));
  const ProcessResult result = run(withFiles(cd128, {"--loudness", "-16", file("quiet.wav")}));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(
      result.err.find(file("quiet.wav") + ": silent: no loudness to measure, level left as it was"),
      std::string::npos)
      << result.err;
  for (const float sample : readAllFrames(file("quiet.mp3")).samples) ASSERT_EQ(sample, 0.0f);
}

TEST_F(LoudnessTest, ATargetOrAChoiceOutsideTheOffersIsAUsageError) {
  writeShortWav("x.wav");
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--loudness", "-40"}, "--loudness -40: the target loudness must be from -31 to -5 LUFS"},
      {{"--loudness=-4"}, "--loudness -4: the target loudness must be from -31 to -5 LUFS"},
      {{"--replaygain", "loud"}, "--replaygain loud: the choices are off, track and album"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult result = run(withFiles(c.arguments, {file("x.wav")}));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(workFiles(), std::vector<std::string>{"x.wav"});
}

// --save stores the three settings beside the others; a later run uses them.
TEST_F(LoudnessTest, SavedLoudnessSettingsHoldForLaterRuns) {
  const ProcessResult saved = run({"--loudness", "-20", "--replaygain", "Track", "--save"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string hive = readFileBytes(hivePath());
  for (const char* line : {"\"loudnessNormalize\"=\"True\"", "\"loudnessTarget\"=\"-20\"",
                           "\"mp3ReplayGain\"=\"track\""})
    EXPECT_NE(hive.find(line), std::string::npos) << line << "\n" << hive;

  writeThroughAudioFile(file("tone.wav"), rate, 2, material(Material::sine, 4 * rate, 0.1));
  ASSERT_EQ(run(withFiles(cd128, {"-q", file("tone.wav")})).status, 0);
  EXPECT_NEAR(ffmpegLoudness(file("tone.mp3")).integrated, -20.0, 0.5);
  EXPECT_TRUE(ffprobeTags(file("tone.mp3")).contains("REPLAYGAIN_TRACK_GAIN"));

  ASSERT_EQ(run({"--no-loudness", "--replaygain", "off", "--save"}).status, 0);
  const std::string after = readFileBytes(hivePath());
  EXPECT_NE(after.find("\"loudnessNormalize\"=\"False\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"mp3ReplayGain\"=\"off\""), std::string::npos) << after;
}

}  // namespace
}  // namespace tonvale::testing
