#pragma once

#include <sys/types.h>
#include <string>

namespace tonvale::testing {

// A D-Bus daemon of the test program's own, which stands for both the
// session and the system bus: every connection the program under test makes
// goes there, and nothing reaches the machine's real buses. Made before
// anything connects (a static object is), it sets DBUS_SESSION_BUS_ADDRESS
// and DBUS_SYSTEM_BUS_ADDRESS. The daemon ends with the test program, also
// when that ends without running a destructor. Every Qt test program has
// one (its main makes it), so that no test reaches the desktop of the person
// who runs it: no notification, no sleep lock, no file manager.
class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the daemon did not start; the tests then fail on it.
  [[nodiscard]] const std::string& address() const { return address_; }
  // The one this program made; null before that.
  [[nodiscard]] static const PrivateBus* current() { return current_; }

 private:
  std::string address_;
  pid_t daemon_ = -1;
  static inline const PrivateBus* current_ = nullptr;
};

}  // namespace tonvale::testing
