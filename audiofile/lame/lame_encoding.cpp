#include "audiofile/lame/lame_encoding.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>

#include "audiofile/audio_errors.h"
#include "common/run_time_error.h"

namespace tonvale::audio::lame {
namespace {

// LAME's bound on the output of one call (lame.h: 1.25 bytes a sample plus
// 7200) counts samples at the output rate and holds for the bit rates of
// 32 kHz and up. Resampling changes the count, and at the low rates the
// highest bit rate reaches 2.5 bytes a sample (160 kbit/s at 8 kHz): a
// buffer sized from the input alone is too small when LAME resamples upwards
// and the call fails. The bound here holds for every rate and ratio.
std::size_t worstCaseBytes(lame_global_flags* lame, std::size_t frames) {
  const auto inRate = static_cast<std::size_t>(std::max(lame_get_in_samplerate(lame), 1));
  const auto outRate = static_cast<std::size_t>(std::max(lame_get_out_samplerate(lame), 1));
  const std::size_t outFrames = (frames * std::max(inRate, outRate) + inRate - 1) / inRate;
  return outFrames * 5 / 2 + 7200;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void zeroUpperHalves() {
  _mm256_zeroupper();
}
#endif

// LAME is built for plain SSE. Code that ran before it on the same thread
// (the desktop program's toolkit) may leave the upper halves of the AVX
// registers in use, and then every SSE instruction of the encoder pays for
// them: the window encoded at 1.6 times the terminal's cost on one core.
// Clearing them costs a few cycles; the instruction exists only where AVX
// does.
void enterLame() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool haveAvx = __builtin_cpu_supports("avx") != 0;
  if (haveAvx) zeroUpperHalves();
#endif
}

}  // namespace

int encodeFrames(lame_global_flags* lame, const float* samples, std::size_t frames, int channels,
                 std::vector<unsigned char>& encoded) {
  encoded.resize(worstCaseBytes(lame, frames));
  const int size = static_cast<int>(encoded.size());
  const int count = static_cast<int>(frames);
  enterLame();
  const int result =
      channels == 1
          ? lame_encode_buffer_ieee_float(lame, samples, nullptr, count, encoded.data(), size)
          : lame_encode_buffer_interleaved_ieee_float(lame, samples, count, encoded.data(), size);
  encoded.resize(static_cast<std::size_t>(std::max(result, 0)));
  return result;
}

int flushEncoder(lame_global_flags* lame, std::vector<unsigned char>& encoded) {
  encoded.resize(7200);
  enterLame();
  const int result = lame_encode_flush(lame, encoded.data(), static_cast<int>(encoded.size()));
  encoded.resize(static_cast<std::size_t>(std::max(result, 0)));
  return result;
}

void checkLameResult(int result, const std::string& destination) {
  if (result < 0) {
    throwAudioError(error_number::pathFileAccess, "The MP3 encoder failed while writing \"" +
                                                      destination + "\" (LAME error " +
                                                      std::to_string(result) + ").");
  }
}

std::vector<std::uint8_t> lameHeaderFrame(lame_global_flags* lame) {
  std::vector<std::uint8_t> frame(2880);
  std::size_t size = lame_get_lametag_frame(lame, frame.data(), frame.size());
  if (size > frame.size()) {
    frame.resize(size);
    size = lame_get_lametag_frame(lame, frame.data(), frame.size());
  }
  frame.resize(std::min(size, frame.size()));
  return frame;
}

}  // namespace tonvale::audio::lame
