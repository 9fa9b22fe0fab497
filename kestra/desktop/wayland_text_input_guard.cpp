/*
 * Decides before Qt starts whether to keep it away from the Wayland text-input protocol, and later
 * restores the environment. The constructor takes the platform from the command line or
 * QT_QPA_PLATFORM, along with the session type and QT_IM_MODULE. It asks the compositor about
 * keyboards only when the platform may be Wayland and Qt would take text input. When no seat has a
 * keyboard it saves QT_IM_MODULE and sets it to "compose"; qtStarted(), or else the destructor,
 * puts back the saved value or unsets the variable, once.
 */
#include "kestra/desktop/wayland_text_input_guard.h"

#include <cstdlib>
#include <string_view>

#include "kestra/desktop/wayland_seat_probe.h"

namespace tonvale::desktop {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Qt's own choice of platform: -platform on the command line wins over
// QT_QPA_PLATFORM.
std::optional<std::string> chosenPlatform(int argc, char** argv) {
  // The bound i + 1 < argc keeps a trailing -platform that has no value from reading past argv.
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "-platform" || argument == "--platform") return std::string(argv[i + 1]);
  }
  return environment("QT_QPA_PLATFORM");
}

bool platformMayBeWayland(const std::optional<std::string>& platform,
                          const std::optional<std::string>& sessionType) {
  // Qt puts "wayland" first in a Wayland session unless a platform is named.
  if (platform && !platform->empty()) return platform->find("wayland") != std::string::npos;
  return sessionType == "wayland";
}

bool qtTakesTextInput(const std::optional<std::string>& imModule) {
  // An empty QT_IM_MODULE counts as unset.
  return !imModule || imModule->empty() || *imModule == "wayland";
}

}  // namespace

bool waylandTextInputMustBeAvoided(const std::optional<std::string>& platform,
                                   const std::optional<std::string>& sessionType,
                                   const std::optional<std::string>& imModule,
                                   std::optional<bool> keyboard) {
  return platformMayBeWayland(platform, sessionType) && qtTakesTextInput(imModule) &&
         keyboard == false;
}

WaylandTextInputGuard::WaylandTextInputGuard(int argc, char** argv) {
  const std::optional<std::string> platform = chosenPlatform(argc, argv);
  const std::optional<std::string> sessionType = environment("XDG_SESSION_TYPE");
  const std::optional<std::string> imModule = environment("QT_IM_MODULE");
  // Only a Wayland start with Qt's text input is worth asking the compositor.
  if (!platformMayBeWayland(platform, sessionType) || !qtTakesTextInput(imModule)) return;
  avoided_ =
      waylandTextInputMustBeAvoided(platform, sessionType, imModule, waylandOffersKeyboard());
  if (avoided_) {
    if (imModule) saved_ = *imModule;
    setenv("QT_IM_MODULE", "compose", 1);
  }
}

WaylandTextInputGuard::~WaylandTextInputGuard() {
  qtStarted();
}

void WaylandTextInputGuard::qtStarted() {
  // restored_ turns a second call, such as the destructor's after an explicit qtStarted(), into a
  // no-op.
  if (!avoided_ || restored_) return;
  restored_ = true;
  if (saved_) {
    setenv("QT_IM_MODULE", saved_->c_str(), 1);
  } else {
    unsetenv("QT_IM_MODULE");
  }
}

}  // namespace tonvale::desktop
