#pragma once

#include <string>

#include "audiofile/mp3_encoder_settings.h"

namespace tonvale::audio {

// In plain words what `settings` make LAME write for an input of `inputRate`
// Hz with `inputChannels` (1 or 2) channels, after LAME's own adjustments:
// "MPEG-1 Layer III, 128 kbit/s CBR, 44100 Hz, joint stereo". With
// `sourceKnown` false the input stands for any stereo source, and the line
// says that a mono source stays mono; a preset then keeps the source's
// sampling rate, which the line says in place of one rate.
[[nodiscard]] std::string describeLameEncoder(const Mp3EncoderSettings& settings, int inputRate,
                                              int inputChannels, bool sourceKnown = true);

// What an MP3 written with `settings` from that input is:
// "160 kbit/s CBR, 22,050 Hz, mono".
[[nodiscard]] std::string describeMp3Output(const Mp3EncoderSettings& settings, int inputRate,
                                            int inputChannels);

// The constant bit rate LAME writes for the custom settings from a stereo
// source at `inputRate` Hz: the nearest the MPEG version of the output's
// sampling frequency allows (320 kbit/s asked at 22050 Hz gives 160).
[[nodiscard]] int customBitrateWritten(const Mp3EncoderSettings& settings, int inputRate);

}  // namespace tonvale::audio
