// The audio reader on arbitrary bytes: whatever the file holds (a WAV, MPEG
// audio, an MPEG program stream, FLAC, AIFF, CAF, Ogg, or none of them),
// opening and reading it either delivers samples or fails with a
// RunTimeError. FLAC, AIFF, CAF and Ogg content is read only under its own
// extension, so the bytes are tried under each of those names too.
#include "audiofile/audio_file.h"
#include "common/run_time_error.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tonvale;
  const std::string_view bytes = fuzz::asText(data, size);
  for (const char* name : {"input", "input.flac", "input.aiff", "input.caf", "input.ogg"}) {
    const std::string path = fuzz::writeScratchFile(name, bytes);
    audio::AudioFile reader;
    try {
      reader.openForReading(path);
      const std::int64_t length = reader.length();
      const std::int32_t channels = reader.channels();
      fuzz::require(length >= 0 && channels > 0 && reader.samplingRate() > 0,
                    "an opened file has a length, channels and a rate");
      // Enough to reach past any header; a short file ends long before.
      std::size_t samples = 0;
      while (samples < (1u << 20)) {
        const auto block = reader.readBlock(4099);
        if (block.empty()) break;
        samples += block.size();
      }
    } catch (const RunTimeError&) {
      // Refused with a number and a description: what bad input should get.
    }
    reader.close();
  }
  return 0;
}
