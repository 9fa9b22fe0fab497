#pragma once

#include <QLocalServer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestra/desktop/handoff_message.h"
#include "kestra/desktop/instance_lock.h"
#include "kestra/platform/instance_handoff.h"

namespace tonvale::desktop {

// The hand-off over a local socket beside the one-copy lock, in the user's
// private runtime folder. The copy that holds the lock listens; a later
// start connects, sends its paths and waits for the running copy to
// confirm that it has them, in the two steps of handoff_message.h. Each
// side makes sure the other runs as the same user before it reads or sends
// anything, and a connection may send one message of bounded size, in
// bounded time.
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

  // The socket beside the lock file: its ".lock" becomes ".socket". None
  // where there is no lock file.
  [[nodiscard]] static std::string socketPathBeside(const std::string& lockPath);

  // How long a connection may take to send its message and its "take".
  static constexpr std::chrono::milliseconds messageTime{10000};

  [[nodiscard]] Outcome handOver(const std::vector<std::string>& paths) override;
  void receive(Receiver receiver) override;

 private:
  void takeConnection();
  // Stops listening and removes the socket; the lock goes next.
  void stopListening();

  InstanceLock& lock_;
  std::string socketPath_;
  std::function<void()> raiseWindow_;
  std::chrono::milliseconds patience_;
  std::chrono::milliseconds confirmation_;
  Receiver receiver_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace tonvale::desktop
