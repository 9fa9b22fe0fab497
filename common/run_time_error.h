#pragma once

#include <stdexcept>
#include <string>

namespace tonvale {

// Numbers of the classic run-time errors, used wherever one fits. A library's
// own failures may carry numbers of their own.
namespace error_number {
inline constexpr int invalidCall = 5;
inline constexpr int overflow = 6;
inline constexpr int divisionByZero = 11;
inline constexpr int typeMismatch = 13;
inline constexpr int fileNotFound = 53;
inline constexpr int permissionDenied = 70;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
}  // namespace error_number

// A failure as the user sees it: a number and a description that says what
// went wrong in words the user can act on.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}

  [[nodiscard]] int number() const noexcept { return number_; }
  [[nodiscard]] std::string description() const { return what(); }

 private:
  int number_;
};

}  // namespace tonvale
