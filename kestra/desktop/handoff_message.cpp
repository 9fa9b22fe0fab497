/*
 * Builds the hand-off message and reads it back. handoffMessage writes the header, the path count
 * in decimal with a newline, then each path followed by a NUL. HandoffMessageReader::add walks
 * header, count and paths as a small state machine that keeps its place between calls, so the
 * bytes may arrive split anywhere. Every broken rule goes through fail(), after which the reader
 * stays invalid.
 */
#include "kestra/desktop/handoff_message.h"

#include <string_view>

namespace tonvale::desktop {
namespace {

constexpr std::string_view header = "kestra-files 1\n";
// Enough digits for maxPaths; a longer count is refused as it arrives.
constexpr std::size_t maxCountDigits = 6;

}  // namespace

QByteArray handoffMessage(const std::vector<std::string>& paths) {
  QByteArray message(header.data(), static_cast<qsizetype>(header.size()));
  message += QByteArray::number(static_cast<qulonglong>(paths.size())) + '\n';
  for (const std::string& path : paths) {
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    message += '\0';
  }
  return message;
}

// Drops what was gathered so that an invalid reader offers no partial paths; every later byte to
// add returns here again.
MessageState HandoffMessageReader::fail() {
  paths_.clear();
  path_.clear();
  return state_ = MessageState::invalid;
}

MessageState HandoffMessageReader::add(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // Nothing follows a whole message, and nothing mends a broken one.
    if (state_ != MessageState::incomplete) return fail();
    const char c = bytes[i];
    if (++received_ > maxMessageBytes) return fail();
    switch (part_) {
      case Part::header:
        // received_ has already been counted, so received_ - 1 is the header byte due next.
        if (c != header[received_ - 1]) return fail();
        if (received_ == header.size()) part_ = Part::count;
        break;
      case Part::count:
        if (c == '\n') {
          // A bare newline with no digits is refused, while a count of 0 completes at once with no
          // paths.
          if (countDigits_ == 0) return fail();
          part_ = Part::paths;
          paths_.reserve(count_);
          if (count_ == 0) state_ = MessageState::complete;
          break;
        }
        // For the digits 1 and 2, count_ goes 1 then 12; a seventh digit fails before it is added.
        if (c < '0' || c > '9' || ++countDigits_ > maxCountDigits) return fail();
        count_ = count_ * 10 + static_cast<std::size_t>(c - '0');
        if (count_ > maxPaths) return fail();
        break;
      case Part::paths:
        if (c != '\0') {
          if (path_.size() == maxPathBytes) return fail();
          path_ += c;
          break;
        }
        paths_.push_back(std::move(path_));
        // The moved-from string is cleared so the next path starts empty.
        path_.clear();
        if (paths_.size() == count_) state_ = MessageState::complete;
        break;
    }
  }
  return state_;
}

MessageState readHandoffMessage(const QByteArray& bytes, std::vector<std::string>& paths) {
  HandoffMessageReader reader;
  const MessageState state = reader.add(bytes);
  // An incomplete or invalid read hands back no paths, even those gathered so far.
  paths = state == MessageState::complete ? reader.paths() : std::vector<std::string>();
  return state;
}

}  // namespace tonvale::desktop
