#include "audiofile/mpeg_reader.h"

#include <mpg123.h>

#include <utility>

#include "audiofile/audio_errors.h"
#include "audiofile/tags/id3_reading.h"

namespace tonvale::audio {
namespace {

struct Mpg123Deleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

[[noreturn]] void failNotDecodable(const std::string& path, const std::string& why) {
  throwAudioError(audio_error::notDecodable,
                  "\"" + path + "\" is not an audio file that can be decoded: " + why + ".");
}

mpg123_ssize_t readFromFile(void* file, void* buffer, std::size_t size) {
  auto* stream = static_cast<std::FILE*>(file);
  const std::size_t got = std::fread(buffer, 1, size, stream);
  if (got == 0 && std::ferror(stream)) return -1;
  return static_cast<mpg123_ssize_t>(got);
}

off_t seekInFile(void* file, off_t offset, int whence) {
  auto* stream = static_cast<std::FILE*>(file);
  if (::fseeko(stream, offset, whence) != 0) return -1;
  return ::ftello(stream);
}

class MpegReader final : public AudioReader {
 public:
  MpegReader(UniqueFile file, Mpg123Handle handle, std::string path, long rate, int channels,
             std::int64_t length, TagSet tags)
      : file_(std::move(file)),
        handle_(std::move(handle)),
        path_(std::move(path)),
        rate_(rate),
        channels_(channels),
        length_(length),
        tags_(std::move(tags)) {}

  std::size_t readFrames(float* destination, std::size_t frames) override {
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels_);
    auto* out = reinterpret_cast<unsigned char*>(destination);
    std::size_t filled = 0;
    const std::size_t wanted = frames * frameBytes;
    while (filled < wanted && !ended_) {
      std::size_t done = 0;
      const int result = mpg123_read(handle_.get(), out + filled, wanted - filled, &done);
      filled += done;
      if (result == MPG123_DONE) {
        ended_ = true;
      } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
        throwAudioError(audio_error::damagedData,
                        "Decoding \"" + path_ +
                            "\" stopped: the file is damaged or is not MPEG audio throughout (" +
                            mpg123_strerror(handle_.get()) + ").");
      }
    }
    return filled / frameBytes;
  }

  std::int64_t lengthInFrames() const override { return length_; }
  int channels() const override { return channels_; }
  int samplingRate() const override { return static_cast<int>(rate_); }
  TagSet tags() const override { return tags_; }

 private:
  UniqueFile file_;  // outlives the decoder that reads from it
  Mpg123Handle handle_;
  std::string path_;
  long rate_;
  int channels_;
  std::int64_t length_;
  TagSet tags_;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<AudioReader> openMpegReader(UniqueFile file, const std::string& path) {
  // Needed by libmpg123 before 1.27 only; harmless (and thread-safe) later.
  static const int initialised = mpg123_init();
  (void)initialised;

  int error = MPG123_OK;
  Mpg123Handle handle(mpg123_new(nullptr, &error));
  if (!handle) failNotDecodable(path, mpg123_plain_strerror(error));
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET,
               0.0);
  // Through stdio's buffer: left to its descriptor, libmpg123 makes two small
  // reads per frame, and twice over because of the length scan.
  if (mpg123_replace_reader_handle(handle.get(), readFromFile, seekInFile, nullptr) != MPG123_OK ||
      std::fseek(file.get(), 0, SEEK_SET) != 0 ||
      mpg123_open_handle(handle.get(), file.get()) != MPG123_OK) {
    failNotDecodable(path, mpg123_strerror(handle.get()));
  }

  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      channels <= 0) {
    failNotDecodable(path, "no MPEG audio frames were found");
  }
  // Holds the stream to its first frame's rate and channel count, so that a
  // later frame of another kind is converted rather than changing the layout.
  mpg123_format_none(handle.get());
  if (mpg123_format(handle.get(), rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK) {
    failNotDecodable(path, mpg123_strerror(handle.get()));
  }

  if (mpg123_scan(handle.get()) != MPG123_OK) {
    failNotDecodable(path, mpg123_strerror(handle.get()));
  }
  const off_t length = mpg123_length(handle.get());
  if (length < 0) failNotDecodable(path, "its length cannot be determined");
  // The scan has seen the whole file, the ID3v1 tag at its end included.
  TagSet tags = readMpegTags(handle.get());

  return std::make_unique<MpegReader>(std::move(file), std::move(handle), path, rate, channels,
                                      static_cast<std::int64_t>(length), std::move(tags));
}

}  // namespace tonvale::audio
