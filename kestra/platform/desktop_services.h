#pragma once

#include <concepts>

#include "kestra/platform/dialogs.h"
#include "kestra/platform/session.h"
#include "kestra/platform/window_control.h"

namespace tonvale {

// A host that offers all three services in one object.
template <typename Host>
concept OffersAllDesktopServices = std::derived_from<Host, Dialogs> &&
    std::derived_from<Host, WindowControl> && std::derived_from<Host, Session>;

// The platform's services that the converter's window logic asks for, handed
// over together.
struct DesktopServices {
  DesktopServices(Dialogs& dialogs, WindowControl& window, Session& session)
      : dialogs(dialogs), window(window), session(session) {}

  // A host that offers them all passes itself.
  template <OffersAllDesktopServices Host>
  DesktopServices(Host& host) : dialogs(host), window(host), session(host) {}

  Dialogs& dialogs;
  WindowControl& window;
  Session& session;
};

}  // namespace tonvale
