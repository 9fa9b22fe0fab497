#include "audiofile/mp3_description.h"

#include <array>

#include "audiofile/lame_configuration.h"
#include "audiofile/mp3_presets.h"
#include "common/text_conversion.h"

namespace tonvale::audio {
namespace {

// lame_get_version says 0 for MPEG-2 and MPEG-2.5 alike; 2.5 is the one
// below 16 kHz.
std::string versionText(lame_global_flags* lame) {
  if (lame_get_version(lame) == 1) return "MPEG-1";
  return lame_get_out_samplerate(lame) < 16000 ? "MPEG-2.5" : "MPEG-2";
}

std::string modeText(MPEG_mode mode) {
  switch (mode) {
    case MONO:
      return "mono";
    case STEREO:
      return "stereo";
    case DUAL_CHANNEL:
      return "dual channel";
    default:
      return "joint stereo";
  }
}

// The bit rate a frame of this encoder holds: a constant one, an average
// one, or none for VBR.
int frameBitrate(lame_global_flags* lame) {
  switch (lame_get_VBR(lame)) {
    case vbr_off:
      return lame_get_brate(lame);
    case vbr_abr:
      return lame_get_VBR_mean_bitrate_kbps(lame);
    default:
      return 0;
  }
}

std::string bitrateText(lame_global_flags* lame) {
  switch (lame_get_VBR(lame)) {
    case vbr_off:
      return std::to_string(lame_get_brate(lame)) + " kbit/s CBR";
    case vbr_abr:
      return "ABR, average " + std::to_string(lame_get_VBR_mean_bitrate_kbps(lame)) + " kbit/s";
    default:
      return "VBR quality V" + std::to_string(lame_get_VBR_q(lame));
  }
}

// LAME takes the nearest bit rate the MPEG version allows: 192 kbit/s at
// 22050 Hz becomes 160. The line says so rather than show the choice.
std::string rateText(lame_global_flags* lame, int wantedKbps) {
  std::string text = bitrateText(lame);
  if (lame_get_VBR(lame) == vbr_off && wantedKbps > 0 && wantedKbps != lame_get_brate(lame)) {
    text += " (" + std::to_string(wantedKbps) + " kbit/s is not possible at " +
            std::to_string(lame_get_out_samplerate(lame)) + " Hz)";
  }
  return text;
}

// A preset's bit rate holds at every rate an MP3 of MPEG-1 has; the lower
// MPEG versions of low-rate sources allow less, and the line says how much.
std::string lowRateLimits(const Mp3EncoderSettings& settings, int fullRateKbps) {
  struct Band {
    int rate;
    int below;  // Hz: the sources this band stands for are below it
  };
  constexpr std::array bands{Band{22050, 32000}, Band{11025, 16000}};
  std::string limits;
  int previous = fullRateKbps;
  for (const Band& band : bands) {
    const int kbps = frameBitrate(makeLameEncoder(settings, band.rate, 2, "").get());
    if (kbps == previous) continue;
    limits += (limits.empty() ? "" : ", ") + std::to_string(kbps) + " kbit/s below " +
              groupedNumberText(band.below) + " Hz";
    previous = kbps;
  }
  return limits.empty() ? limits : " (" + limits + ")";
}

std::string presetForAnySource(const Mp3EncoderSettings& settings, const Mp3Preset& preset) {
  const LameHandle lame = makeLameEncoder(settings, 44100, 2, "");
  return "Preset " + std::string(preset.name) + ": " + bitrateText(lame.get()) +
         lowRateLimits(settings, frameBitrate(lame.get())) + ", the source's sampling rate, " +
         modeText(lame_get_mode(lame.get())) + " (mono sources stay mono)";
}

}  // namespace

std::string describeLameEncoder(const Mp3EncoderSettings& settings, int inputRate,
                                int inputChannels, bool sourceKnown) {
  std::string prefix;
  int wantedKbps = settings.bitrate();
  if (settings.preset() >= 1) {
    const Mp3Preset* preset = findMp3Preset(settings.preset());
    if (preset != nullptr && !sourceKnown) return presetForAnySource(settings, *preset);
    if (preset != nullptr) wantedKbps = 0;  // the preset chooses
    prefix = preset != nullptr ? "Preset " + std::string(preset->name) + ": "
                               : "Preset " + std::to_string(settings.preset()) +
                                     " is unknown, the custom settings apply: ";
  }
  const LameHandle lame = makeLameEncoder(settings, inputRate, inputChannels, "");
  const MPEG_mode mode = lame_get_mode(lame.get());
  return prefix + versionText(lame.get()) + " Layer III, " + rateText(lame.get(), wantedKbps) +
         ", " + std::to_string(lame_get_out_samplerate(lame.get())) + " Hz, " + modeText(mode) +
         (sourceKnown || mode == MONO ? "" : " (mono sources stay mono)");
}

std::string describeMp3Output(const Mp3EncoderSettings& settings, int inputRate,
                              int inputChannels) {
  const LameHandle lame = makeLameEncoder(settings, inputRate, inputChannels, "");
  return bitrateText(lame.get()) + ", " + groupedNumberText(lame_get_out_samplerate(lame.get())) +
         " Hz, " + modeText(lame_get_mode(lame.get()));
}

int customBitrateWritten(const Mp3EncoderSettings& settings, int inputRate) {
  Mp3EncoderSettings custom = settings;
  custom.setPreset(0);
  return lame_get_brate(makeLameEncoder(custom, inputRate, 2, "").get());
}

}  // namespace tonvale::audio
