/*
 * Owns a C stdio stream, so fclose runs when the owning pointer goes.
 */
#pragma once

#include <cstdio>
#include <memory>

namespace tonvale::audio {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace tonvale::audio
