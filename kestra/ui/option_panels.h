#pragma once

#include <cstdint>

#include "audiofile/mp3_encoder_settings.h"
#include "kestra/conversion/audio_objects.h"
#include "kestra/platform/dialogs.h"
#include "kestra/platform/player.h"
#include "kestra/settings/settings.h"

namespace tonvale {

// Keeps the movie's three option panels (WAV, MP3, output folder) and the
// settings in step: pushes every value once at load, reads the values back
// when the movie says a panel changed, and for the MP3 panel configures the
// encoder too.
class OptionPanels {
 public:
  OptionPanels(Settings& settings, audio::Mp3EncoderSettings& encoderSettings, AudioObjects& audio,
               Player& movie, Dialogs& dialogs);

  void pushSettingsToMovie();

  // "wavoptionupdated". A value that does not convert keeps its setting; the
  // others still update, and the first such failure is thrown afterwards. A
  // level outside 1 to 100 is stored and shown as the nearer end.
  void readWavOptions();

  // "mp3optionupdated": every step that fails is skipped, silently; a value
  // that does not convert keeps its setting. Then the encoder is configured
  // and the encoder line shows what it will write.
  void readMp3Options();

  // "bitrateslider": shows the bit rate of the slider's position without
  // storing it, and the encoder line as it stands. A position that does not
  // convert throws; nothing is shown.
  void readBitrateSlider();

  // The encoder line (_root.mp3PresetText): in words, what the encoder will
  // write with the settings attached to the writer now, LAME's own
  // adjustments included.
  void sendEncoderLine();

  // "presetupdated": attaches the preset to the writer and shows its
  // description; the stored preset changes only on "mp3optionupdated".
  void showPresetText(std::int16_t preset);

  // "loudnessoptionupdated": normalisation on or off, its target, the
  // ReplayGain choice. As for the WAV options, a value that does not convert
  // keeps its setting, the others still update and the first failure is
  // thrown afterwards; a target outside −31 to −5 LUFS is stored and shown
  // as the nearer end, a ReplayGain choice that is none of "off", "track"
  // and "album" keeps the setting and is shown as it stands.
  void readLoudnessOptions();

  // "mainoption" and "close_options". A value that does not convert throws
  // and keeps the setting.
  void readSameFolderOption();

  // "browse": the folder picker; cancelling shows the current folder again.
  void browseOutputFolder();

 private:
  Settings& settings_;
  audio::Mp3EncoderSettings& encoderSettings_;
  AudioObjects& audio_;
  Player& movie_;
  Dialogs& dialogs_;
};

}  // namespace tonvale
