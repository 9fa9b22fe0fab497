#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tonvale::testing {

// What every source of a conversion holds before it runs, so that a test can
// tell afterwards that none was changed, replaced or removed: a hash of each
// file's bytes (FNV-1a, 64 bits), or its absence.
class SourceFingerprints {
 public:
  explicit SourceFingerprints(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (const std::string& path : paths_) before_.push_back(fingerprint(path));
  }

  // The sources whose bytes differ now (or that appeared or went), each with
  // what happened; empty when all are as they were.
  [[nodiscard]] std::vector<std::string> changed() const {
    std::vector<std::string> report;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      const auto now = fingerprint(paths_[i]);
      if (now == before_[i]) continue;
      report.push_back(paths_[i] + (!now ? " is gone" : !before_[i] ? " appeared" : " changed"));
    }
    return report;
  }

  [[nodiscard]] static std::optional<std::uint64_t> fingerprint(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::uint64_t hash = 14695981039346656037ull;
    for (auto byte = std::istreambuf_iterator<char>(file); byte != std::istreambuf_iterator<char>();
         ++byte) {
      hash = (hash ^ static_cast<unsigned char>(*byte)) * 1099511628211ull;
    }
    return hash;
  }

 private:
  std::vector<std::string> paths_;
  std::vector<std::optional<std::uint64_t>> before_;
};

}  // namespace tonvale::testing
