#include "audiofile/reader_factory.h"

#include <sndfile.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "audiofile/audio_errors.h"
#include "audiofile/mpeg_reader.h"
#include "audiofile/program_stream_demuxer.h"
#include "audiofile/sound_file_reader.h"
#include "audiofile/source_file.h"
#include "filetypes/convertible_types.h"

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

// The kind of sound file the first bytes announce; nullopt for anything
// that is left to the MPEG side.
std::optional<SourceContent> soundFileContent(const unsigned char* header, std::size_t size) {
  if (isWaveContainer(header, size)) return SourceContent::wave;
  if (startsWith(header, size, "fLaC")) return SourceContent::flac;
  if (startsWith(header, size, "FORM") && size >= 12 &&
      (std::memcmp(header + 8, "AIFF", 4) == 0 || std::memcmp(header + 8, "AIFC", 4) == 0))
    return SourceContent::aiff;
  if (startsWith(header, size, "caff")) return SourceContent::caf;
  if (startsWith(header, size, "OggS")) return SourceContent::ogg;
  return std::nullopt;
}

// Some taggers put an ID3v2 tag in front of a FLAC or AIFF file; libsndfile
// and libFLAC step over it. What follows it counts only when it is one of
// the kinds that came with libsndfile: MPEG audio behind its tag stays MPEG.
std::optional<SourceContent> contentAfterId3Tag(std::FILE* file, const unsigned char* header,
                                                std::size_t size) {
  if (size < 10 || !startsWith(header, size, "ID3")) return std::nullopt;
  long tagEnd = 10;
  for (int i = 6; i < 10; ++i) {
    if (header[i] & 0x80) return std::nullopt;  // not a synchsafe size
    tagEnd += static_cast<long>(header[i]) << (7 * (9 - i));
  }
  if (header[5] & 0x10) tagEnd += 10;  // the footer
  unsigned char after[16] = {};
  if (std::fseek(file, tagEnd, SEEK_SET) != 0) return std::nullopt;
  const std::size_t got = std::fread(after, 1, sizeof after, file);
  std::rewind(file);
  const std::optional<SourceContent> content = soundFileContent(after, got);
  if (content == SourceContent::wave) return std::nullopt;
  return content;
}

// What libsndfile must find in a file of that kind; 0 where several of its
// types belong to the kind.
int sndfileTypeOf(SourceContent content) {
  switch (content) {
    case SourceContent::flac:
      return SF_FORMAT_FLAC;
    case SourceContent::aiff:
      return SF_FORMAT_AIFF;
    case SourceContent::caf:
      return SF_FORMAT_CAF;
    case SourceContent::ogg:
      return SF_FORMAT_OGG;
    case SourceContent::asFound:
    case SourceContent::wave:
      return 0;
  }
  return 0;
}

// The characters after the last "." of the path's last component.
std::string_view extensionOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// The converter has always read WAV and MPEG audio whatever a file is
// called; the kinds that came later must hold what their extension says,
// and their content is refused under any other name.
void checkContentAgainstExtension(const std::string& path, std::optional<SourceContent> found) {
  const ConvertibleType* type = convertibleTypeFor(extensionOf(path));
  const SourceContent expected = type != nullptr ? type->content : SourceContent::asFound;
  if (expected == SourceContent::asFound) {
    if (!found || *found == SourceContent::wave) return;
    throwAudioError(audio_error::notDecodable,
                    "\"" + path + "\" holds " + std::string(sourceContentName(*found)) +
                        " audio, which its extension does not say; rename it to ." +
                        std::string(extensionFor(*found)) + " to convert it.");
  }
  if (found == expected) return;
  const std::string kind(sourceContentName(expected));
  throwAudioError(audio_error::notDecodable,
                  "\"" + path + "\" is not the " + kind + " file its extension says: " +
                      (found ? "it holds " + std::string(sourceContentName(*found)) + " audio."
                             : "its content is not " + kind + " audio."));
}

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path) {
  UniqueFile file = openSourceFile(path);
  unsigned char header[16] = {};
  const std::size_t size = std::fread(header, 1, sizeof header, file.get());
  if (std::ferror(file.get())) throwSystemError(errno, path, "read");

  std::optional<SourceContent> content = soundFileContent(header, size);
  if (!content) content = contentAfterId3Tag(file.get(), header, size);
  checkContentAgainstExtension(path, content);
  if (content) {
    return openSoundFileReader(std::move(file), path, sourceContentName(*content),
                               sndfileTypeOf(*content));
  }
  if (isProgramStream(header, size)) {
    std::rewind(file.get());
    return openMpegReader(extractProgramStreamAudio(file.get(), path), path);
  }
  return openMpegReader(std::move(file), path);
}

}  // namespace tonvale::audio
