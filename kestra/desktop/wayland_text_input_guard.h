#pragma once

#include <optional>
#include <string>

namespace tonvale::desktop {

// Qt 6.4's Wayland text input reaches for the keyboard of the compositor's
// seat and crashes when there is none (a headless compositor, a kiosk
// without keyboard): the movie's first Text item is enough. Qt takes the
// text-input protocol only when no input method is chosen (QT_IM_MODULE
// unset, or "wayland"); only then, and only when no seat has a keyboard,
// the guard lets Qt start with its compose module instead, which is what Qt
// uses on a compositor that offers no text input. Input methods chosen by
// the person, and text input on any compositor with a keyboard, stay.

// The decision on its own. `platform` is what QT_QPA_PLATFORM (or the
// -platform argument) names, `sessionType` XDG_SESSION_TYPE, `keyboard`
// whether the compositor has one (empty: no compositor answered).
[[nodiscard]] bool waylandTextInputMustBeAvoided(const std::optional<std::string>& platform,
                                                 const std::optional<std::string>& sessionType,
                                                 const std::optional<std::string>& imModule,
                                                 std::optional<bool> keyboard);

// Made before the QApplication: decides from the environment and the
// compositor, and sets QT_IM_MODULE for Qt's start-up when it must.
// qtStarted() puts the person's environment back, so that programs started
// from the converter (the help's browser) inherit it.
class WaylandTextInputGuard {
 public:
  WaylandTextInputGuard(int argc, char** argv);
  WaylandTextInputGuard(const WaylandTextInputGuard&) = delete;
  WaylandTextInputGuard& operator=(const WaylandTextInputGuard&) = delete;
  ~WaylandTextInputGuard();

  void qtStarted();
  // Whether Qt starts without the Wayland text input.
  [[nodiscard]] bool avoided() const { return avoided_; }

 private:
  bool avoided_ = false;
  bool restored_ = false;
  std::optional<std::string> saved_;
};

}  // namespace tonvale::desktop
