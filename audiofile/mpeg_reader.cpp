#include "audiofile/mpeg_reader.h"

#include <mpg123.h>

#include <utility>
#include <vector>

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

[[noreturn]] void failDamaged(const std::string& path, mpg123_handle* handle) {
  throwAudioError(audio_error::damagedData,
                  "Decoding \"" + path +
                      "\" stopped: the file is damaged or is not MPEG audio throughout (" +
                      mpg123_strerror(handle) + ").");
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
        failDamaged(path_, handle_.get());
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

// A decoder over `file` from its start, held to the first frame's rate and
// channel count, with the whole stream scanned for its length.
struct ScannedStream {
  Mpg123Handle handle;
  long rate = 0;
  int channels = 0;
  TagSet tags;
};

ScannedStream scanStream(std::FILE* file, const std::string& path) {
  int error = MPG123_OK;
  ScannedStream stream;
  stream.handle.reset(mpg123_new(nullptr, &error));
  mpg123_handle* handle = stream.handle.get();
  if (handle == nullptr) failNotDecodable(path, mpg123_plain_strerror(error));
  // libmpg123 parses an ID3v2 tag in time that grows with the square of its
  // frames (a 2 MB tag of 100,000 frames takes half a minute): it only keeps
  // the tags' bytes, which are read here in one pass.
  mpg123_param(
      handle, MPG123_ADD_FLAGS,
      MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_STORE_RAW_ID3,
      0.0);
  // Through stdio's buffer: left to its descriptor, libmpg123 makes two small
  // reads per frame, and twice over because of the length scan.
  if (mpg123_replace_reader_handle(handle, readFromFile, seekInFile, nullptr) != MPG123_OK ||
      std::fseek(file, 0, SEEK_SET) != 0 || mpg123_open_handle(handle, file) != MPG123_OK) {
    failNotDecodable(path, mpg123_strerror(handle));
  }
  int encoding = 0;
  if (mpg123_getformat(handle, &stream.rate, &stream.channels, &encoding) != MPG123_OK ||
      stream.rate <= 0 || stream.channels <= 0) {
    failNotDecodable(path, "no MPEG audio frames were found");
  }
  // The stream's own tag opens it; a tag further on belongs to a part that
  // was joined to it.
  stream.tags = readMpegTags(handle);

  // Holds the stream to its first frame's rate and channel count, so that a
  // later frame of another kind is resampled and remixed to them, as players
  // do, rather than changing the layout.
  mpg123_format_none(handle);
  if (mpg123_format(handle, stream.rate, stream.channels, MPG123_ENC_FLOAT_32) != MPG123_OK) {
    failNotDecodable(path, mpg123_strerror(handle));
  }
  if (mpg123_scan(handle) != MPG123_OK) failNotDecodable(path, mpg123_strerror(handle));
  return stream;
}

// Parts joined one after the other (`cat a.mp3 b.mp3`) make libmpg123 count
// every frame as one of the first part's rate and take the first part's
// gapless length for the whole. Their length is counted by decoding them
// once with a second decoder set up as the first, which is left where it
// stands.
std::int64_t countJoinedStream(std::FILE* file, const std::string& path) {
  const off_t position = ::ftello(file);
  ScannedStream counting = scanStream(file, path);
  std::vector<unsigned char> scratch(1 << 16);
  std::uint64_t bytes = 0;
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(counting.handle.get(), scratch.data(), scratch.size(), &done);
    bytes += done;
    if (result == MPG123_DONE) break;
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
      failDamaged(path, counting.handle.get());
  }
  if (position < 0 || ::fseeko(file, position, SEEK_SET) != 0)
    failNotDecodable(path, "it cannot be read twice");
  return static_cast<std::int64_t>(bytes /
                                   (sizeof(float) * static_cast<std::uint64_t>(counting.channels)));
}

}  // namespace

std::unique_ptr<AudioReader> openMpegReader(UniqueFile file, const std::string& path) {
  // Needed by libmpg123 before 1.27 only; harmless (and thread-safe) later.
  static const int initialised = mpg123_init();
  (void)initialised;

  ScannedStream stream = scanStream(file.get(), path);
  off_t length = mpg123_length(stream.handle.get());
  if (length < 0) failNotDecodable(path, "its length cannot be determined");
  long joined = 0;
  if (mpg123_getstate(stream.handle.get(), MPG123_FRANKENSTEIN, &joined, nullptr) == MPG123_OK &&
      joined != 0) {
    length = static_cast<off_t>(countJoinedStream(file.get(), path));
  }
  return std::make_unique<MpegReader>(std::move(file), std::move(stream.handle), path, stream.rate,
                                      stream.channels, static_cast<std::int64_t>(length),
                                      std::move(stream.tags));
}

}  // namespace tonvale::audio
