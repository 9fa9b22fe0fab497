// The plain library loops the converter is measured against: no code of
// ours, no temporary file, no flush to disk.
//   plain_loops encode SOURCE.wav DESTINATION.mp3 [KBPS]
//     libsndfile (float) -> lame_encode_buffer_interleaved_ieee_float ->
//     fwrite, then LAME's header frame over the first frame
//   plain_loops decode SOURCE.mp3 DESTINATION.wav [sync]
//     libmpg123 (16-bit) -> libsndfile 16-bit WAV; with "sync", an
//     fdatasync before closing
// bench/run.sh times them against kestra-cli.
#include <fcntl.h>
#include <lame/lame.h>
#include <mpg123.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads float frames with libsndfile, encodes them in blocks of 22,050 frames and writes each
// result at once. It then writes the flushed tail and finally overwrites the start of the file
// with LAME's header frame. Returns 1 on the failures it checks, otherwise 0.
int encode(const char* source, const char* destination, int kbps) {
  SF_INFO info{};
  SNDFILE* in = sf_open(source, SFM_READ, &info);
  // Only one or two channels go on: stereo is handed to LAME interleaved, anything else as a
  // single channel.
  if (in == nullptr || info.channels > 2) return 1;
  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, info.samplerate);
  lame_set_out_samplerate(lame, info.samplerate);
  lame_set_num_channels(lame, info.channels);
  lame_set_brate(lame, kbps);
  // Input and output rates are set equal above, so LAME does not resample.
  if (lame_init_params(lame) < 0) return 1;
  std::FILE* out = std::fopen(destination, "wb");
  if (out == nullptr) return 1;
  constexpr int frames = 22050;
  std::vector<float> samples(static_cast<std::size_t>(frames * info.channels));
  // LAME's worst case for one call, 1.25 times the samples plus 7,200 bytes: 22,050 + 5,512 +
  // 7,200 = 34,762 bytes.
  std::vector<unsigned char> mp3(frames + frames / 4 + 7200);
  for (;;) {
    // Counts frames, not samples; 0 at the end of the file ends the loop.
    const auto got = static_cast<int>(sf_readf_float(in, samples.data(), frames));
    if (got <= 0) break;
    // For mono the frames are passed as the left channel with no right channel.
    const int bytes = info.channels == 2
                          ? lame_encode_buffer_interleaved_ieee_float(
                                lame, samples.data(), got, mp3.data(), static_cast<int>(mp3.size()))
                          : lame_encode_buffer_ieee_float(lame, samples.data(), nullptr, got,
                                                          mp3.data(), static_cast<int>(mp3.size()));
    if (bytes < 0) return 1;
    std::fwrite(mp3.data(), 1, static_cast<std::size_t>(bytes), out);
  }
  // Emits the last partial frame and padding; a non-positive result writes nothing.
  const int bytes = lame_encode_flush(lame, mp3.data(), static_cast<int>(mp3.size()));
  std::fwrite(mp3.data(), 1, static_cast<std::size_t>(bytes > 0 ? bytes : 0), out);
  // The frame holds totals known only after the flush, and it is the size of the first frame LAME
  // wrote, so writing it at offset 0 replaces that frame exactly.
  const std::size_t tag = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
  std::fseek(out, 0, SEEK_SET);
  std::fwrite(mp3.data(), 1, tag, out);
  std::fclose(out);
  lame_close(lame);
  sf_close(in);
  return 0;
}

int decode(const char* source, const char* destination, bool sync) {
  mpg123_init();
  mpg123_handle* handle = mpg123_new(nullptr, nullptr);
  // GAPLESS trims the encoder delay and padding, so the WAV gets the source's length.
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  if (mpg123_open(handle, source) != MPG123_OK) return 1;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  mpg123_getformat(handle, &rate, &channels, &encoding);
  // Every other output format is ruled out, so mpg123 delivers signed 16-bit samples at exactly
  // the rate and channel count given to the WAV.
  mpg123_format_none(handle);
  mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
  SF_INFO info{};
  info.samplerate = static_cast<int>(rate);
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = sf_open(destination, SFM_WRITE, &info);
  if (out == nullptr) return 1;
  std::vector<short> pcm(65536);
  for (;;) {
    std::size_t done = 0;
    // The size is in bytes: 65,536 shorts are 131,072 bytes.
    const int result = mpg123_read(handle, pcm.data(), pcm.size() * sizeof(short), &done);
    // Written before the result is checked, so bytes that come with a final non-OK result are
    // kept. done / sizeof(short) is a sample count, which sf_write_short expects.
    sf_write_short(out, pcm.data(), static_cast<sf_count_t>(done / sizeof(short)));
    // A format change only continues the loop; any other result, including the end of the stream,
    // stops it.
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
  }
  // Hands libsndfile's buffered samples to the system before the data sync.
  sf_write_sync(out);
  if (sync) {
    // fdatasync works on the file, not the descriptor, so a second descriptor also flushes what
    // libsndfile wrote.
    const int fd = ::open(destination, O_WRONLY);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
  }
  sf_close(out);
  mpg123_delete(handle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "encode") {
    // args[1] and args[2] are argv[2] and argv[3]; the bit rate defaults to 128 kbit/s.
    return encode(argv[2], argv[3], args.size() > 3 ? std::stoi(args[3]) : 128);
  }
  if (args.size() >= 3 && args[0] == "decode") {
    return decode(argv[2], argv[3], args.size() > 3 && args[3] == "sync");
  }
  std::fprintf(stderr,
               "usage: %s encode SOURCE.wav OUT.mp3 [KBPS] | decode SOURCE.mp3 OUT.wav [sync]\n",
               argv[0]);
  return 2;
}
