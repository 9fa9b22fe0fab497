#include "audiofile/mp3_encoder_threads.h"

#include <algorithm>
#include <mutex>

#include "audiofile/usable_cores.h"

namespace tonvale::audio {
namespace {

std::mutex settingLock;
Mp3Parallelism setting;

}  // namespace

void setMp3Parallelism(const Mp3Parallelism& parallelism) {
  const std::lock_guard lock(settingLock);
  setting = parallelism;
  setting.encoders = std::max(parallelism.encoders, 0);
  // Segments shorter than this would spend more time priming than encoding.
  setting.segmentFrames = std::max(parallelism.segmentFrames, 16);
}

Mp3Parallelism mp3Parallelism() {
  const std::lock_guard lock(settingLock);
  Mp3Parallelism current = setting;
  if (current.encoders == 0) current.encoders = usableCores();
  return current;
}

}  // namespace tonvale::audio
