/*
 * Connects to the Wayland compositor, binds every wl_seat that the registry announces and listens
 * for each seat's capabilities; a single seat with a keyboard is enough for true. A failed
 * connection or a failed round trip gives nothing. The seats and the registry are destroyed before
 * the display closes, and the unique_ptr closes the display on every return.
 */
#include "kestra/desktop/wayland_seat_probe.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace tonvale::desktop {
namespace {

struct SeatSurvey {
  std::vector<wl_seat*> seats;
  bool keyboard = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
  if (std::strcmp(interface, wl_seat_interface.name) != 0) return;
  auto* survey = static_cast<SeatSurvey*>(data);
  // Version 1 is enough for the capabilities event.
  survey->seats.push_back(
      static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1)));
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

void onCapabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0) {
    static_cast<SeatSurvey*>(data)->keyboard = true;
  }
}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};
// The name event is left null because it is sent only to seats bound at version 2 or later.
const wl_seat_listener seatListener{onCapabilities, nullptr};

struct DisplayCloser {
  void operator()(wl_display* display) const { wl_display_disconnect(display); }
};

}  // namespace

std::optional<bool> waylandOffersKeyboard() {
  const std::unique_ptr<wl_display, DisplayCloser> display(wl_display_connect(nullptr));
  if (!display) return std::nullopt;
  SeatSurvey survey;
  wl_registry* registry = wl_display_get_registry(display.get());
  wl_registry_add_listener(registry, &registryListener, &survey);
  // The first round trip lists the globals, the second the seats'
  // capabilities.
  if (wl_display_roundtrip(display.get()) < 0) return std::nullopt;
  for (wl_seat* seat : survey.seats) wl_seat_add_listener(seat, &seatListener, &survey);
  // With no seats there is nothing to wait for, and the answer is false.
  const bool answered = survey.seats.empty() || wl_display_roundtrip(display.get()) >= 0;
  for (wl_seat* seat : survey.seats) wl_seat_destroy(seat);
  wl_registry_destroy(registry);
  if (!answered) return std::nullopt;
  return survey.keyboard;
}

}  // namespace tonvale::desktop
