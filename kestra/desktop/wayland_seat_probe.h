#pragma once

#include <optional>

namespace tonvale::desktop {

// Asks the Wayland compositor of WAYLAND_DISPLAY whether any of its seats has
// a keyboard. Empty when there is no compositor to ask.
[[nodiscard]] std::optional<bool> waylandOffersKeyboard();

}  // namespace tonvale::desktop
