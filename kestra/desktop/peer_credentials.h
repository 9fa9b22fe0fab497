#pragma once

#include <cstdint>

namespace tonvale::desktop {

// Whether the process at the other end of the connected local socket
// `descriptor` runs as this user, as the system vouches for it. False when
// the system cannot tell.
[[nodiscard]] bool peerIsThisUser(std::intptr_t descriptor);

}  // namespace tonvale::desktop
