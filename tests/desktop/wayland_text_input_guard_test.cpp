// When kestra keeps Qt's Wayland text input off: only on Wayland, only when
// Qt would take the text-input protocol, only without a keyboard.
#include <gtest/gtest.h>

#include "kestra/desktop/wayland_text_input_guard.h"

namespace tonvale::desktop {
namespace {

// One row of the table: the values the guard decides from, std::nullopt for a value that is unset,
// and the expected answer. An unset keyboard stands for a compositor that never answered.
struct Case {
  const char* what;
  std::optional<std::string> platform;
  std::optional<std::string> sessionType;
  std::optional<std::string> imModule;
  std::optional<bool> keyboard;
  bool avoided;
};

// Text input is avoided only when three things hold. Wayland is chosen, by the platform or by the
// session type when no platform is named. No input method is set except Qt's own Wayland one or an
// empty one. The seat is known to have no keyboard. Each row that is not avoided breaks one of
// these.
TEST(WaylandTextInputGuard, AvoidsTextInputOnlyOnWaylandWithoutKeyboardAndInputMethod) {
  const std::nullopt_t none = std::nullopt;
  const Case cases[] = {
      {"Wayland named, no keyboard", "wayland", none, none, false, true},
      {"Wayland session, no keyboard", none, "wayland", none, false, true},
      {"a list that starts with Wayland", "wayland;xcb", none, none, false, true},
      {"Qt's own Wayland input method chosen", "wayland", none, "wayland", false, true},
      {"an empty input method is none chosen", "wayland", none, "", false, true},
      {"a keyboard on a seat", "wayland", none, none, true, false},
      {"no compositor answered", "wayland", none, none, none, false},
      {"the person's input method", "wayland", none, "ibus", false, false},
      {"X11 in a Wayland session", "xcb", "wayland", none, false, false},
      {"an X11 session", none, "x11", none, false, false},
      {"offscreen", "offscreen", "wayland", none, false, false},
  };
  // EXPECT rather than ASSERT, so every row is checked and a failure names its row.
  for (const Case& c : cases) {
    EXPECT_EQ(waylandTextInputMustBeAvoided(c.platform, c.sessionType, c.imModule, c.keyboard),
              c.avoided)
        << c.what;
  }
}

}  // namespace
}  // namespace tonvale::desktop
