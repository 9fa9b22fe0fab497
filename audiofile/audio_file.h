#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audiofile/mp3_encoder_settings.h"
#include "audiofile/output_format.h"
#include "audiofile/tags/tag_set.h"

namespace tonvale::audio {

// Whether committing an output replaces a file found at its destination.
enum class ExistingOutput { replace, keep };

// One audio file, open for reading or for writing. Samples cross as 32-bit
// float, channels interleaved. Every failure is thrown as RunTimeError with a
// number and a description that names the file and what went wrong; the
// numbers are listed in audio_errors.h. Asking a file for its properties or
// samples while none is open is an invalid call (5).
//
// Writing never touches the destination until the output is complete:
// createForWriting writes into a temporary file beside the destination,
// commit() finishes it and moves it into place (replacing an existing file),
// and close() or destruction without a commit removes the temporary file.
//
// The encoder runs on a thread of its own: writeBlock hands the samples over
// and returns, unless a few blocks wait already; writeBlock and commit() wait
// for the encoder only in short slices, between which the waiting hook runs
// (the converter lets its event loop run there).
class AudioFile {
 public:
  AudioFile();
  ~AudioFile();
  AudioFile(const AudioFile&) = delete;
  AudioFile& operator=(const AudioFile&) = delete;

  // Opens any WAV that libsndfile reads or any MPEG audio (layers 1 to 3),
  // whatever the extension, and FLAC, AIFF/AIFC, CAF, Ogg Vorbis and Opus
  // files under their own extensions (reader_factory.h says which). `mode`
  // and `flags` are accepted and have no effect.
  void openForReading(const std::string& path, int mode = 0, int flags = 1);

  // Opens as openForReading does, on a thread of its own, while
  // `keepWaiting` runs over and over on the calling thread (to let the event
  // loop run): a file can take long to open, a long joined stream is decoded
  // once to count its length. When `keepWaiting` returns false the opening
  // is given up and false comes back; an exception of `keepWaiting` gives it
  // up too and passes on. A given-up opening ends on its thread, unseen.
  [[nodiscard]] bool openForReadingWhile(const std::string& path,
                                         const std::function<bool()>& keepWaiting);

  // Starts an output; the format follows the extension, that of a row of the
  // table of output formats (output_formats.h) in any letter case. The
  // temporary file is created at once, so a missing folder or a folder
  // without write permission fails here.
  void createForWriting(const std::string& path, int mode = 0);

  // Starts an output of `format`, whatever the path's extension.
  void createForWriting(const std::string& path, const OutputFormat& format);

  // Closes what is open; a writer that was not committed discards its
  // temporary file. Also fine when nothing is open.
  void close();

  // Finishes the output (flushes the encoder, rewrites the MP3 header frame)
  // and moves it to the destination. The writer is closed afterwards.
  // With ExistingOutput::keep a file found at the destination is not
  // replaced: the commit fails with error 58 (a file took the output's name)
  // and the finished output waits for another commit, or for close(). A
  // file that is replaced passes its permission bits on.
  void commit(ExistingOutput existing = ExistingOutput::replace);

  // In plain words what the last committed output is: "160 kbit/s CBR,
  // 22,050 Hz, mono" for an MP3, "16-bit PCM, 44,100 Hz, stereo" for a WAV.
  // Empty before a commit and again from the next createForWriting.
  [[nodiscard]] std::string committedDescription() const;

  // Runs whenever writeBlock or commit() has waited a few milliseconds for
  // the encoder, until it may go on; none (the default) waits plainly. The
  // hook may throw to give up the output (which is then discarded) and may
  // close this file, which ends the wait with a failure.
  void setWaitingHook(std::function<void()> whileWaiting);

  // Up to `sampleCount` samples (not frames), channels interleaved; empty once
  // the data is exhausted. A count that is not a multiple of the channel count
  // is honoured: the rest of a split frame starts the next block. The view
  // stays valid until the next call.
  [[nodiscard]] std::span<const float> readBlock(std::size_t sampleCount);

  void writeBlock(std::span<const float> samples);

  // The frequency and channel count of the samples handed to writeBlock; set
  // after createForWriting and before the first block. An MP3 is made from
  // them at the settings' frequency (or this one when the settings ask for
  // none); more than two channels are mixed down to stereo. Blocks need not
  // end on a frame; a frame left incomplete at commit is filled with silence.
  void setOutputStream(std::int32_t samplingFrequency, std::int32_t channels);

  // How many frames the output will be given, when that is known; set
  // before the first block. A WAV output that will pass the 4 GiB a RIFF
  // file can hold is written as RF64; without this, such an output fails
  // when it reaches the limit (never does a WAV wrap its sizes).
  void expectFrames(std::int64_t frames);

  // The MP3 settings used when no encoder settings are attached.
  void setMp3Parameters(std::int32_t samplingFrequency, std::int32_t bitrate,
                        std::int32_t channels);

  // Takes a copy of the settings; later MP3 output and the settings
  // description follow it.
  void attachEncoderSettings(const Mp3EncoderSettings& settings);

  // The options of the other output formats by name (an Opus bit rate, a
  // FLAC level); a format takes those of its own options it finds here.
  void chooseFormatOptions(std::map<std::string, int, std::less<>> values);

  // Takes a copy of the MP3 parameters and settings and of the format
  // options of `other`, so that this object writes output as `other` would.
  void useEncoderSettingsOf(const AudioFile& other);

  // Of the file open for reading: length in sample frames (exact, gapless for
  // MP3 with a LAME/Xing header), channel count, sampling frequency in Hz.
  [[nodiscard]] std::int64_t length() const;
  [[nodiscard]] std::int32_t channels() const;
  [[nodiscard]] std::int32_t samplingRate() const;

  // Of the file open for reading: its title, artist and the like (WAV
  // LIST/INFO text, MPEG ID3 tags, Vorbis comments, AIFF NAME/AUTH/ANNO
  // chunks), UTF-8.
  [[nodiscard]] TagSet tags() const;

  // The tags of the output: set after createForWriting and before the first
  // block; MP3 output carries them as ID3v2 and ID3v1 tags, WAV output as
  // LIST/INFO text.
  void setTags(const TagSet& tags);

  // The fields of those tags that the output's format cannot hold whole and
  // that it carries cut short (a WAV file's INFO text has a limit).
  [[nodiscard]] std::vector<TagField> shortenedTags() const;

  // In plain words what the encoder will produce with the attached settings
  // (or the MP3 parameters): layer, bit rate or VBR level, sampling frequency,
  // channel mode, after the adjustments LAME makes. Before an output stream
  // is set it speaks of any source: a preset keeps the source's sampling
  // rate, and a mono source stays mono.
  [[nodiscard]] std::string settingsDescription() const;

  // How many channels the output being written keeps of a source of
  // `inputChannels` channels at `inputRate` Hz (an MP3 one or two, as its
  // settings say).
  [[nodiscard]] int keptChannels(std::int32_t inputRate, std::int32_t inputChannels) const;

  // How much the encoder of the output being written changes the loudness of
  // `samples` (interleaved, as kept, at `rate` Hz), in LU: a lossy format's
  // encodes and decodes them in memory. 0 for a format that keeps the
  // samples, and where that cannot be told.
  [[nodiscard]] double encoderLoudnessChange(std::int32_t rate, std::int32_t channels,
                                             std::span<const float> samples) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tonvale::audio
