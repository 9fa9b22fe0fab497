#pragma once

#include <stdexcept>
#include <string>

namespace tonvale {

// Numbers of the classic run-time errors, the one table of them; every part
// of the program uses the number that fits. A library's own failures may
// carry numbers of their own.
namespace error_number {
inline constexpr int invalidCall = 5;         // an operation out of order or a value it cannot take
inline constexpr int overflow = 6;            // a number too large for its place
inline constexpr int outOfMemory = 7;         // memory ran out
inline constexpr int divisionByZero = 11;     // a measure of nothing
inline constexpr int typeMismatch = 13;       // a text that is not the number or flag asked for
inline constexpr int internalError = 51;      // a failure the program did not foresee
inline constexpr int fileNotFound = 53;       // the input does not exist
inline constexpr int fileAlreadyExists = 58;  // a file took the output's name meanwhile
inline constexpr int diskFull = 61;           // no space left for the output
inline constexpr int inputPastEnd = 62;       // a source that ended before its announced length
inline constexpr int permissionDenied = 70;   // no right to read or write
inline constexpr int pathFileAccess = 75;     // any other read or write failure
inline constexpr int pathNotFound = 76;       // the folder does not exist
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
