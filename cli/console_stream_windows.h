#pragma once

#include <windows.h>

#include <array>
#include <streambuf>

namespace tonvale::cli {

// A standard stream's buffer on Windows. The program's texts are UTF-8; a
// console shows them through WriteConsoleW (any code page set), while a
// redirected stream (a file, a pipe) gets the UTF-8 bytes as they are.
// Text is held until a flush, a line end or a full buffer, and a character
// is never cut in two across writes.
class ConsoleStreamBuffer : public std::streambuf {
 public:
  explicit ConsoleStreamBuffer(DWORD standardHandle);
  ~ConsoleStreamBuffer() override;
  ConsoleStreamBuffer(const ConsoleStreamBuffer&) = delete;
  ConsoleStreamBuffer& operator=(const ConsoleStreamBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Writes the buffer's whole characters; an incomplete one at the end
  // stays for the next write.
  bool writeOut();

  HANDLE handle_;
  bool console_ = false;
  std::array<char, 4096> buffer_{};
};

// Puts such buffers under std::cout and std::cerr for the life of the
// object, and lets the console understand the progress line's escape codes.
class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

 private:
  ConsoleStreamBuffer output_{STD_OUTPUT_HANDLE};
  ConsoleStreamBuffer errors_{STD_ERROR_HANDLE};
  std::streambuf* previousOutput_;
  std::streambuf* previousErrors_;
};

}  // namespace tonvale::cli
