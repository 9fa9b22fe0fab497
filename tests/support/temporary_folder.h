#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "common/utf8_path.h"

namespace tonvale::testing {

// A fresh folder under the system's temporary folder, open to its owner
// only, removed with its contents when the object goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    namespace fs = std::filesystem;
    std::random_device seed;
    std::mt19937_64 generator(seed());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate =
          base / ("tonvale-test-" + std::to_string(generator() % 1000000000));
      std::error_code error;
      if (fs::create_directory(candidate, error)) {
        fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
        path_ = candidate;
        return;
      }
    }
    std::abort();
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The path of `name` (UTF-8, "/" between its parts) in the folder, as
  // UTF-8 with the platform's own separators, as the program writes them.
  [[nodiscard]] std::string file(const std::string& name) const {
    return utf8FromPath((path_ / pathFromUtf8(name)).make_preferred());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tonvale::testing
