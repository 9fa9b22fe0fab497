#include <sys/socket.h>
#include <unistd.h>

#include "kestra/desktop/peer_credentials.h"

namespace tonvale::desktop {

// The credentials the kernel took when the connection was made (the
// connecting process's, or the listening one's), not what the peer says.
bool peerIsThisUser(std::intptr_t descriptor) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      size != sizeof peer)
    return false;
  return peer.uid == ::geteuid();
}

}  // namespace tonvale::desktop
