// The RIFF chunk walk on arbitrary bytes: it ends, and what it accepts is a
// view libsndfile opens and reads to its end. The view is consistent: inside
// the file, the audio data inside the view, the hidden chunks in order, and
// walking the view itself finds the same layout (nothing left that the walk
// would still hide or refuse).
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "audiofile/riff/chunk_walk.h"
#include "audiofile/riff/visible_bytes.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using namespace tonvale::audio::riff;

// A positional reader over the input buffer: it returns 0 at or past the end and a short count at
// the tail. For example, size 10, offset 8 and wanted 4 copy 2 bytes.
ReadAt readerOf(const std::uint8_t* data, std::size_t size) {
  return [data, size](std::uint64_t offset, unsigned char* into, std::size_t wanted) {
    if (offset >= size) return std::size_t{0};
    const std::size_t got = std::min<std::size_t>(wanted, size - offset);
    std::memcpy(into, data + offset, got);
    return got;
  };
}

// The cursor libsndfile moves over the view. It holds pointers, so the layout and reader must
// outlive the open SNDFILE; both are locals of the target function, which closes the file first.
struct View {
  const ChunkLayout* layout;
  const ReadAt* read;
  std::uint64_t position = 0;
};

// Presents the walk's visible bytes as the whole file: the length is visibleLength, reads go
// through readVisible, and writes are refused by returning 0.
SF_VIRTUAL_IO viewIo() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* user) -> sf_count_t {
    return static_cast<sf_count_t>(static_cast<View*>(user)->layout->visibleLength);
  };
  // SEEK_SET leaves the base at 0. A target before the start returns -1 and leaves the position
  // unchanged, while one past the end is accepted and later reads there get whatever readVisible
  // returns.
  io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
    auto* view = static_cast<View*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<sf_count_t>(view->position);
    if (whence == SEEK_END) base = static_cast<sf_count_t>(view->layout->visibleLength);
    if (base + offset < 0) return -1;
    view->position = static_cast<std::uint64_t>(base + offset);
    return base + offset;
  };
  io.read = [](void* into, sf_count_t count, void* user) -> sf_count_t {
    auto* view = static_cast<View*>(user);
    // The count is checked before the cast to size_t, where a negative value would become a huge
    // length.
    if (count <= 0) return 0;
    const std::size_t got =
        readVisible(*view->layout, *view->read, view->position, static_cast<unsigned char*>(into),
                    static_cast<std::size_t>(count));
    view->position += got;
    return static_cast<sf_count_t>(got);
  };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* user) -> sf_count_t {
    return static_cast<sf_count_t>(static_cast<View*>(user)->position);
  };
  return io;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tonvale::fuzz::require;
  const ReadAt read = readerOf(data, size);
  const ChunkLayout layout = walkChunks(size, read);
  // A walk that reports a problem has refused the file, and only accepted layouts have properties
  // to check.
  if (!layout.problem.empty()) return 0;

  require(layout.visibleLength <= size, "the view lies inside the file");
  // The check is written as a subtraction so that a large dataOffset plus dataPresent cannot wrap.
  // The first clause keeps the subtraction from going below zero.
  require(layout.dataOffset <= layout.visibleLength &&
              layout.dataPresent <= layout.visibleLength - layout.dataOffset,
          "the audio data lies inside the view");
  require(layout.dataPresent <= layout.dataAnnounced, "no more data is present than announced");
  for (std::size_t i = 0; i < layout.hidden.size(); ++i) {
    const HiddenChunk& chunk = layout.hidden[i];
    require(chunk.offset + chunk.name.size() <= layout.visibleLength, "a hidden name is in view");
    // Each hidden name must end at or before the next chunk's offset, so the names neither overlap
    // nor run backwards.
    require(
        i == 0 || layout.hidden[i - 1].offset + layout.hidden[i - 1].name.size() <= chunk.offset,
        "hidden chunks are in file order and apart");
  }

  // visibleLength was already bounded by the input size, so this buffer is never larger than the
  // input.
  std::vector<unsigned char> seen(static_cast<std::size_t>(layout.visibleLength));
  require(readVisible(layout, read, 0, seen.data(), seen.size()) == seen.size(),
          "the whole view reads");
  // Walking the copy must reproduce the same layout. A view that still held something the walk
  // would hide or refuse would fail here.
  const ChunkLayout again = walkChunks(seen.size(), readerOf(seen.data(), seen.size()));
  require(again.problem.empty(), "the view passes the walk");
  require(again.visibleLength == layout.visibleLength && again.dataOffset == layout.dataOffset &&
              again.dataPresent == layout.dataPresent &&
              again.hidden.size() == layout.hidden.size(),
          "the view walks to the same layout");

  // What libsndfile makes of the view: it opens or refuses, and reads to
  // its end either way.
  View view{&layout, &read};
  SF_VIRTUAL_IO io = viewIo();
  SF_INFO info{};
  if (SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &view)) {
    std::vector<float> block(4096);
    // Frames per read are chosen so that frames times channels fits the 4096 floats of the block.
    // For example, 6 channels give 682 frames, which is 4092 floats; min keeps a channel count
    // above 4096 from making the division zero.
    const sf_count_t frames = info.channels > 0 ? 4096 / std::min(info.channels, 4096) : 0;
    sf_count_t total = 0;
    // Reading stops after about 2^20 frames, a short read or an error, so a huge declared length
    // cannot keep one input running.
    while (frames > 0 && total < (1 << 20)) {
      const sf_count_t got = sf_readf_float(file, block.data(), frames);
      if (got <= 0) break;
      total += got;
    }
    sf_close(file);
  }
  return 0;
}
