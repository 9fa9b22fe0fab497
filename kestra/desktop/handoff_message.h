#pragma once

#include <QByteArray>
#include <cstddef>
#include <string>
#include <vector>

namespace tonvale::desktop {

// What a later start sends the open window: "kestra-files 1\n", the number
// of paths in decimal and "\n", then each path's bytes followed by a NUL.
// The window answers "ready\n" once it has the whole message; the later
// start, if it is still waiting, says "take\n", and only then does the
// window add the files and answer "ok\n". A later start that gave up
// before "take" has its files left out, so both always agree on whether
// the files were added.
[[nodiscard]] QByteArray handoffMessage(const std::vector<std::string>& paths);
inline constexpr char handoffReady[] = "ready\n";
inline constexpr char handoffTake[] = "take\n";
inline constexpr char handoffAnswer[] = "ok\n";

// A message read back: complete (the paths are set), incomplete while more
// bytes may make it whole, or invalid when no bytes can.
enum class MessageState { incomplete, complete, invalid };

// Reads one message as its bytes arrive, each byte once, so that a large
// message costs no more than its size. What no later start sends is
// invalid: more paths or longer ones than the limits, more bytes than a
// message of that many paths holds, anything after the last path.
class HandoffMessageReader {
 public:
  static constexpr std::size_t maxPaths = 100000;
  static constexpr std::size_t maxPathBytes = 4096;
  static constexpr std::size_t maxMessageBytes = 16 * 1024 * 1024;

  MessageState add(const char* bytes, std::size_t size);
  MessageState add(const QByteArray& bytes) {
    return add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }

  [[nodiscard]] MessageState state() const { return state_; }
  // The paths read so far; all of them once complete.
  [[nodiscard]] const std::vector<std::string>& paths() const { return paths_; }

 private:
  enum class Part { header, count, paths };

  MessageState fail();

  MessageState state_ = MessageState::incomplete;
  Part part_ = Part::header;
  std::size_t received_ = 0;  // bytes of the whole message
  std::size_t countDigits_ = 0;
  std::size_t count_ = 0;
  std::string path_;
  std::vector<std::string> paths_;
};

// A whole message at once.
[[nodiscard]] MessageState readHandoffMessage(const QByteArray& bytes,
                                              std::vector<std::string>& paths);

}  // namespace tonvale::desktop
