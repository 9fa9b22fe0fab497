#include "audiofile/sound_file_reader.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include "audiofile/audio_errors.h"
#include "audiofile/riff/chunk_walk.h"
#include "audiofile/riff/visible_bytes.h"
#include "audiofile/sndfile_handle.h"
#include "audiofile/tags/riff_info.h"

namespace tonvale::audio {
namespace {

[[noreturn]] void failNotReadable(const std::string& path, std::string_view kindName,
                                  const std::string& why) {
  const bool vowel = std::string_view("AEIOU").find(kindName.front()) != std::string_view::npos;
  throwAudioError(audio_error::notDecodable, "\"" + path + "\" is not " + (vowel ? "an " : "a ") +
                                                 std::string(kindName) +
                                                 " file that can be read: " + why + ".");
}

// The file through stdio, moving its position only where a read does not
// continue the last one.
class FileBytes {
 public:
  explicit FileBytes(std::FILE* file) : file_(file) {}

  std::size_t read(std::uint64_t offset, unsigned char* into, std::size_t size) {
    if (offset != position_) {
      if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        position_ = ~std::uint64_t{0};
        return 0;
      }
      position_ = offset;
    }
    const std::size_t got = std::fread(into, 1, size, file_);
    position_ += got;
    if (got < size) position_ = ~std::uint64_t{0};  // stdio's state after a short read is its own
    return got;
  }

 private:
  std::FILE* file_;
  std::uint64_t position_ = ~std::uint64_t{0};
};

// The file as libsndfile is given it: only what the chunk walk checked.
struct CheckedView {
  UniqueFile file;
  FileBytes bytes;
  riff::ReadAt read;
  riff::ChunkLayout layout;
  std::uint64_t position = 0;

  explicit CheckedView(UniqueFile opened)
      : file(std::move(opened)),
        bytes(file.get()),
        read([this](std::uint64_t offset, unsigned char* into, std::size_t size) {
          return bytes.read(offset, into, size);
        }) {}
};

CheckedView& viewOf(void* user) {
  return *static_cast<CheckedView*>(user);
}

SF_VIRTUAL_IO checkedViewIo() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* user) -> sf_count_t {
    return static_cast<sf_count_t>(viewOf(user).layout.visibleLength);
  };
  io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
    CheckedView& view = viewOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<sf_count_t>(view.position);
    if (whence == SEEK_END) base = static_cast<sf_count_t>(view.layout.visibleLength);
    if (base + offset < 0) return -1;
    view.position = static_cast<std::uint64_t>(base + offset);
    return base + offset;
  };
  io.read = [](void* into, sf_count_t count, void* user) -> sf_count_t {
    CheckedView& view = viewOf(user);
    if (count <= 0) return 0;
    const std::size_t got =
        riff::readVisible(view.layout, view.read, view.position, static_cast<unsigned char*>(into),
                          static_cast<std::size_t>(count));
    view.position += got;
    return static_cast<sf_count_t>(got);
  };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* user) -> sf_count_t { return static_cast<sf_count_t>(viewOf(user).position); };
  return io;
}

// Bytes per frame of the uncompressed codings; 0 for the others.
std::uint64_t frameBytes(const SF_INFO& info) {
  std::uint64_t sample = 0;
  switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      sample = 1;
      break;
    case SF_FORMAT_PCM_16:
      sample = 2;
      break;
    case SF_FORMAT_PCM_24:
      sample = 3;
      break;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      sample = 4;
      break;
    case SF_FORMAT_DOUBLE:
      sample = 8;
      break;
    default:
      return 0;
  }
  return sample * static_cast<std::uint64_t>(info.channels);
}

// The length the header announces. libsndfile gives the frames the file
// holds; a header that promises more (a file cut short) keeps its promise
// here, so that the conversion finds the audio ending early instead of
// passing a fragment off as the whole.
std::int64_t announcedFrames(const SF_INFO& info, const riff::ChunkLayout& layout) {
  if (!layout.dataCutShort()) return info.frames;
  if (const std::uint64_t bytes = frameBytes(info); bytes > 0)
    return static_cast<std::int64_t>(layout.dataAnnounced / bytes);
  if (info.frames > 0 && layout.dataPresent > 0) {
    const long double share = static_cast<long double>(layout.dataAnnounced) /
                              static_cast<long double>(layout.dataPresent);
    return static_cast<std::int64_t>(static_cast<long double>(info.frames) * share);
  }
  return info.frames + 1;
}

class SoundFileReader final : public AudioReader {
 public:
  SoundFileReader(std::string path, std::unique_ptr<CheckedView> view, SndfileHandle file,
                  const SF_INFO& info)
      : path_(std::move(path)),
        view_(std::move(view)),
        file_(std::move(file)),
        info_(info),
        length_(announcedFrames(info, view_->layout)),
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

  std::int64_t lengthInFrames() const override { return length_; }
  int channels() const override { return info_.channels; }
  int samplingRate() const override { return info_.samplerate; }
  TagSet tags() const override { return tags_; }

 private:
  std::string path_;
  std::unique_ptr<CheckedView> view_;  // outlives the libsndfile file reading through it
  SndfileHandle file_;
  SF_INFO info_;
  std::int64_t length_;
  TagSet tags_;
};

}  // namespace

std::unique_ptr<AudioReader> openSoundFileReader(UniqueFile file, const std::string& path,
                                                 std::string_view kindName, int sndfileType) {
  auto view = std::make_unique<CheckedView>(std::move(file));
  if (::fseeko(view->file.get(), 0, SEEK_END) != 0) throwSystemError(errno, path, "read");
  const off_t size = ::ftello(view->file.get());
  if (size < 0) throwSystemError(errno, path, "read");
  if (sndfileType == 0) {
    view->layout = riff::walkChunks(static_cast<std::uint64_t>(size), view->read);
    if (!view->layout.problem.empty()) failNotReadable(path, kindName, view->layout.problem);
  } else {
    // No chunk walk of ours knows these containers: libsndfile and its
    // codec libraries see the whole file and check it themselves.
    view->layout.visibleLength = static_cast<std::uint64_t>(size);
  }

  SF_INFO info{};
  SF_VIRTUAL_IO io = checkedViewIo();
  SndfileHandle opened(sf_open_virtual(&io, SFM_READ, &info, view.get()));
  if (!opened) failNotReadable(path, kindName, sf_strerror(nullptr));
  if (sndfileType != 0 && (info.format & SF_FORMAT_TYPEMASK) != sndfileType)
    failNotReadable(path, kindName, "its content is of another kind than its header says");
  if (info.channels < 1 || info.samplerate < 1)
    failNotReadable(path, kindName, "it has no channels");
  return std::make_unique<SoundFileReader>(path, std::move(view), std::move(opened), info);
}

}  // namespace tonvale::audio
