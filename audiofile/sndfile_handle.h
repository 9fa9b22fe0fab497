#pragma once

#include <sndfile.h>

#include <memory>

namespace tonvale::audio {

// An open libsndfile file, closed when the handle goes.
struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

}  // namespace tonvale::audio
