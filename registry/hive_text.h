#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "registry/hive.h"

namespace tonvale::registry {

// The hive in the text form of a registry export ("Windows Registry Editor
// Version 5.00"), UTF-8. registry/README.md describes the form.
[[nodiscard]] std::string writeHiveText(const Hive& hive);

// A hive text that does not follow the form, with the line where reading
// stopped.
class HiveTextError : public std::runtime_error {
 public:
  HiveTextError(std::size_t line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
  [[nodiscard]] std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Throws HiveTextError. An empty text is an empty hive.
[[nodiscard]] Hive readHiveText(std::string_view text);

inline constexpr std::string_view hiveHeader = "Windows Registry Editor Version 5.00";

}  // namespace tonvale::registry
