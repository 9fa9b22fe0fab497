#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestra/desktop/instance_lock.h"
#include "kestra/platform/instance_handoff.h"

namespace tonvale::desktop {

// The hand-off over a per-user local socket beside the one-copy lock (in
// XDG_RUNTIME_DIR, which only the user can enter). The copy that holds the
// lock listens; a later start connects, sends its paths and waits for the
// running copy to confirm that it has them.
//
// On the socket: "kestra-files 1\n", the number of paths in decimal and
// "\n", then each path's bytes followed by a NUL. The running copy answers
// "ready\n" once it has the whole message; the later start, if it is still
// waiting, says "take\n", and only then does the running copy add the files
// and answer "ok\n". A later start that gave up before "take" has its files
// left out, so both always agree on whether the files were added.
// The paths are absolute, resolved in the sender's folder; an older sender
// sent them as typed, and the receiver leaves out the relative ones.
class LocalSocketHandoff : public InstanceHandoff {
 public:
  // `raiseWindow` brings the running copy's window to the front after it
  // has taken files. `patience`: how long a later start keeps trying to be
  // heard; once it has said "take", it waits up to `confirmation` more for
  // the "ok".
  LocalSocketHandoff(InstanceLock& lock, std::string socketPath, std::function<void()> raiseWindow,
                     std::chrono::milliseconds patience = std::chrono::milliseconds(3000),
                     std::chrono::milliseconds confirmation = std::chrono::milliseconds(3000));
  ~LocalSocketHandoff() override;
  LocalSocketHandoff(const LocalSocketHandoff&) = delete;
  LocalSocketHandoff& operator=(const LocalSocketHandoff&) = delete;

  // The socket beside the lock file: its ".lock" becomes ".socket".
  [[nodiscard]] static std::string socketPathBeside(const std::string& lockPath);

  [[nodiscard]] Outcome handOver(const std::vector<std::string>& paths) override;
  void receive(Receiver receiver) override;

 private:
  void takeConnection();

  InstanceLock& lock_;
  std::string socketPath_;
  std::function<void()> raiseWindow_;
  std::chrono::milliseconds patience_;
  std::chrono::milliseconds confirmation_;
  Receiver receiver_;
  std::unique_ptr<QLocalServer> server_;
};

// The message a later start sends, and reading one back: complete (the paths
// are set), incomplete while more bytes may make it whole, or invalid when no
// bytes can.
[[nodiscard]] QByteArray handoffMessage(const std::vector<std::string>& paths);
enum class MessageState { incomplete, complete, invalid };
[[nodiscard]] MessageState readHandoffMessage(const QByteArray& bytes,
                                              std::vector<std::string>& paths);

}  // namespace tonvale::desktop
