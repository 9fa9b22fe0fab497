/*
 * Sends UTF-8 text from std::cout and std::cerr to Windows handles. ConsoleStreamBuffer fills a
 * 4096-byte array and empties it in writeOut on overflow, sync and destruction. writeOut holds
 * back an incomplete UTF-8 tail, writes the rest through WriteConsoleW as UTF-16 to a console or
 * as raw bytes through WriteFile otherwise, then moves the tail to the front. ConsoleStreams swaps
 * two such buffers in and puts the old ones back after flushing.
 */
#include "cli/console_stream_windows.h"

#include <cstring>
#include <iostream>
#include <string>

#include "common/windows/wide_text.h"

namespace tonvale::cli {
namespace {

// How many bytes at the end of `text` begin a UTF-8 character that is not
// complete yet.
std::size_t incompleteTail(const char* text, std::size_t size) {
  // Only the last three bytes matter. Ending in E2 82: 82 is a continuation byte, E2 starts 3
  // bytes, 3 > 2, so 2 are kept. Ending in E2 82 AC: the lead is at back 3, and 3 is not more than
  // 3, so 0 are kept.
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    std::size_t length = 1;
    if ((byte & 0xE0) == 0xC0)
      length = 2;
    else if ((byte & 0xF0) == 0xE0)
      length = 3;
    else if ((byte & 0xF8) == 0xF0)
      length = 4;
    return length > back ? back : 0;
  }
  // Three continuation bytes in a row are the end of a complete four-byte character.
  return 0;
}

bool writeAll(HANDLE handle, const char* bytes, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    // WriteFile may write only part; a zero count is taken as failure so the loop cannot spin.
    if (!::WriteFile(handle, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0)
      return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool writeToConsole(HANDLE handle, const char* bytes, std::size_t size) {
  // Text that is not UTF-8 is shown with U+FFFD in place of what is wrong
  // rather than lost.
  const std::string text(bytes, size);
  std::wstring wide = windows::toWide(text).value_or(std::wstring());
  // When the conversion gives nothing, ASCII bytes stay and each other byte becomes one U+FFFD, so
  // a bad two-byte sequence shows two.
  if (wide.empty() && size > 0) {
    for (const char c : text)
      wide += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'\uFFFD';
  }
  const wchar_t* at = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    if (!::WriteConsoleW(handle, at, static_cast<DWORD>(left), &written, nullptr) || written == 0)
      return false;
    at += written;
    left -= written;
  }
  return true;
}

}  // namespace

ConsoleStreamBuffer::ConsoleStreamBuffer(DWORD standardHandle)
    : handle_(::GetStdHandle(standardHandle)) {
  DWORD mode = 0;
  // console_ holds only for a valid handle that GetConsoleMode accepts; a file or pipe fails that
  // test and gets raw bytes.
  console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
             ::GetConsoleMode(handle_, &mode) != 0;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ConsoleStreamBuffer::~ConsoleStreamBuffer() {
  writeOut();
}

bool ConsoleStreamBuffer::writeOut() {
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  // keep is at most 3, the bytes of a character not yet complete.
  const std::size_t keep = incompleteTail(pbase(), size);
  const std::size_t whole = size - keep;
  bool done = true;
  // With no valid handle the bytes are dropped but the write still counts as done.
  if (whole > 0 && handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
    done = console_ ? writeToConsole(handle_, pbase(), whole) : writeAll(handle_, pbase(), whole);
  }
  // memmove is used because the tail and the buffer start can overlap; pbump then puts the put
  // pointer just after the moved bytes.
  std::memmove(buffer_.data(), pbase() + whole, keep);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  pbump(static_cast<int>(keep));
  return done;
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c) {
  // After writeOut at most 3 bytes are left in 4096, so there is room for c.
  if (!writeOut()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  // An eof argument, used only to flush, still reports success.
  return traits_type::not_eof(c);
}

int ConsoleStreamBuffer::sync() {
  return writeOut() ? 0 : -1;
}

ConsoleStreams::ConsoleStreams()
    : previousOutput_(std::cout.rdbuf(&output_)), previousErrors_(std::cerr.rdbuf(&errors_)) {
  // The progress line clears itself with "ESC [ K".
  const HANDLE errors = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Only a console gets the flag; a redirected stderr keeps its mode.
  if (::GetConsoleMode(errors, &mode))
    ::SetConsoleMode(errors, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

ConsoleStreams::~ConsoleStreams() {
  // The flushes happen while these buffers are still installed; only then are the previous ones
  // put back, before the members are destroyed.
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(previousOutput_);
  std::cerr.rdbuf(previousErrors_);
}

}  // namespace tonvale::cli
