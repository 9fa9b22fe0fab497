#include "audiofile/sound_file_reader.h"

#include <sndfile.h>

#include <utility>

#include "audiofile/audio_errors.h"
#include "audiofile/sndfile_handle.h"
#include "audiofile/tags/riff_info.h"

namespace tonvale::audio {
namespace {

class SoundFileReader final : public AudioReader {
 public:
  SoundFileReader(std::string path, SndfileHandle file, const SF_INFO& info)
      : path_(std::move(path)),
        file_(std::move(file)),
        info_(info),
        // libsndfile hands out Vorbis comments and AIFF NAME/AUTH/ANNO
        // text as the same string kinds as WAV INFO text.
        tags_(readRiffInfo(file_.get(), path_)) {}

  std::size_t readFrames(float* destination, std::size_t frames) override {
    const sf_count_t got =
        sf_readf_float(file_.get(), destination, static_cast<sf_count_t>(frames));
    if (got < 0 || (got == 0 && sf_error(file_.get()) != SF_ERR_NO_ERROR)) {
      throwAudioError(audio_error::damagedData,
                      "Reading \"" + path_ + "\" failed: " + sf_strerror(file_.get()) + ".");
    }
    return static_cast<std::size_t>(got);
  }

  std::int64_t lengthInFrames() const override { return info_.frames; }
  int channels() const override { return info_.channels; }
  int samplingRate() const override { return info_.samplerate; }
  TagSet tags() const override { return tags_; }

 private:
  std::string path_;
  SndfileHandle file_;
  SF_INFO info_;
  TagSet tags_;
};

}  // namespace

std::unique_ptr<AudioReader> openSoundFileReader(const std::string& path, std::string_view kindName,
                                                 int sndfileType) {
  const std::string notReadable =
      "\"" + path + "\" is not " +
      (std::string_view("AEIOU").find(kindName.front()) != std::string_view::npos ? "an " : "a ") +
      std::string(kindName) + " file that can be read: ";
  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) throwAudioError(audio_error::notDecodable, notReadable + sf_strerror(nullptr) + ".");
  if (sndfileType != 0 && (info.format & SF_FORMAT_TYPEMASK) != sndfileType) {
    throwAudioError(audio_error::notDecodable,
                    notReadable + "its content is of another kind than its header says.");
  }
  if (info.channels < 1 || info.samplerate < 1) {
    throwAudioError(audio_error::notDecodable, notReadable + "it has no channels.");
  }
  return std::make_unique<SoundFileReader>(path, std::move(file), info);
}

}  // namespace tonvale::audio
