#pragma once

#include <cstddef>

namespace tonvale::audio {

// What AudioFile needs of an encoder: whole frames in, a finished file out.
// Writers write into a file descriptor that AudioFile's temporary output owns.
class AudioWriter {
 public:
  virtual ~AudioWriter() = default;

  // `samples` holds frames × the stream's channel count, interleaved.
  virtual void writeFrames(const float* samples, std::size_t frames) = 0;

  // Flushes the encoder and completes the file's headers; nothing may be
  // written afterwards.
  virtual void finish() = 0;

  // Called from another thread while writeFrames or finish runs: the output
  // is given up, so work that takes long (encoders of its own) may stop
  // early and leave the stream incomplete. Thread-safe and quick.
  virtual void abandon() noexcept {}
};

}  // namespace tonvale::audio
