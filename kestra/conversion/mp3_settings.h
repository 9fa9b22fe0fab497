#pragma once

#include <cstdint>

#include "audiofile/audio_file.h"
#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/mp3_index_tables.h"
#include "kestra/platform/dialogs.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// Hz for an index of samplingFrequencyTable (0 is 8000 Hz). An index
// outside 0..8 shows "Error in the frequency" and gives 0.
[[nodiscard]] std::int32_t samplingFreqFromIndex(std::int16_t index, Dialogs& dialogs);

// kbit/s for the absolute value of an index of bitrateTable (8 is 112).
// An index whose absolute value is above 14 shows "Error in the frequency" and
// gives 0.
[[nodiscard]] std::int16_t bitrateFromIndex(std::int16_t index, Dialogs& dialogs);

// The encoder-quality slider's range: 0 best ... 9 fastest.
inline constexpr std::int16_t maximumEncoderQuality = 9;

// Hands the MP3 settings in memory to the encoder settings object and
// attaches it to the writer.
void applyMp3Settings(const Settings& settings, audio::Mp3EncoderSettings& encoderSettings,
                      audio::AudioFile& audioWrite, Dialogs& dialogs);

}  // namespace tonvale
