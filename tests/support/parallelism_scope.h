#pragma once

#include "audiofile/mp3_encoder_threads.h"

namespace tonvale::testing {

// Sets how many workers the process converts with (files side by side and
// segment encoders) for one test, and restores the default after.
class ParallelismScope {
 public:
  explicit ParallelismScope(audio::Mp3Parallelism wanted) : saved_(audio::mp3Parallelism()) {
    saved_.encoders = 0;
    audio::setMp3Parallelism(wanted);
  }
  ~ParallelismScope() { audio::setMp3Parallelism(saved_); }
  ParallelismScope(const ParallelismScope&) = delete;
  ParallelismScope& operator=(const ParallelismScope&) = delete;

 private:
  audio::Mp3Parallelism saved_;
};

}  // namespace tonvale::testing
