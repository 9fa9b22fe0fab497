#pragma once

namespace tonvale {

enum class MouseButton { left, right, middle, other };
enum class ButtonEvent { press, release, doubleClick };

// The host's event filter on the movie asks this for every mouse button
// event: a right-button press is kept from the player so that its context
// menu never opens; the release and everything else reach it as usual.
[[nodiscard]] constexpr bool swallowsMouseButton(MouseButton button, ButtonEvent event) {
  return button == MouseButton::right && event == ButtonEvent::press;
}

}  // namespace tonvale
