#include "audiofile/mp3_encoder_threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace tonvale::audio {
namespace {

std::atomic<int> encoders{0};
std::atomic<int> segmentFrames{Mp3Parallelism{}.segmentFrames};

}  // namespace

void setMp3Parallelism(const Mp3Parallelism& parallelism) {
  encoders = std::max(parallelism.encoders, 0);
  segmentFrames = std::max(parallelism.segmentFrames, 16);
}

Mp3Parallelism mp3Parallelism() {
  const int wanted = encoders.load();
  return {wanted > 0 ? wanted : usableCores(), segmentFrames.load()};
}

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace tonvale::audio
