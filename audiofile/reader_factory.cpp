#include "audiofile/reader_factory.h"

#include <cerrno>
#include <cstring>

#include "audiofile/audio_errors.h"
#include "audiofile/mpeg_reader.h"
#include "audiofile/program_stream_demuxer.h"
#include "audiofile/source_file.h"
#include "audiofile/wav_reader.h"

namespace tonvale::audio {
namespace {

bool startsWith(const unsigned char* header, std::size_t size, const char* magic) {
  const std::size_t length = std::strlen(magic);
  return size >= length && std::memcmp(header, magic, length) == 0;
}

bool isWaveContainer(const unsigned char* header, std::size_t size) {
  // "riff" opens the GUID of a Sony Wave64 file.
  for (const char* magic : {"RIFF", "RIFX", "RF64", "BW64", "riff"}) {
    if (startsWith(header, size, magic)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path) {
  UniqueFile file = openSourceFile(path);
  unsigned char header[16] = {};
  const std::size_t size = std::fread(header, 1, sizeof header, file.get());
  if (std::ferror(file.get())) throwSystemError(errno, path, "read");

  if (isWaveContainer(header, size)) return openWavReader(std::move(file), path);
  if (isProgramStream(header, size)) {
    std::rewind(file.get());
    return openMpegReader(extractProgramStreamAudio(file.get(), path), path);
  }
  return openMpegReader(std::move(file), path);
}

}  // namespace tonvale::audio
