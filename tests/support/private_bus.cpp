#include "tests/support/private_bus.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace tonvale::testing {

namespace {

// A session bus without the machine's service files: nothing is started on
// demand, so a service is there only when a test offers it.
constexpr const char* configuration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateBus::PrivateBus() {
  current_ = this;
  char configPath[] = "/tmp/tonvale-test-bus-XXXXXX";
  const int config = ::mkstemp(configPath);
  if (config < 0) return;
  const std::string text = configuration;
  const bool written =
      ::write(config, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(config);
  if (!written) {
    ::unlink(configPath);
    return;
  }
  const std::string configOption = std::string("--config-file=") + configPath;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    ::unlink(configPath);
    return;
  }
  const pid_t parent = ::getpid();
  daemon_ = ::fork();
  if (daemon_ == 0) {
    // Ends with the test program, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    // Descriptor 3 for the address, open across the exec.
    if (ends[1] == 3) {
      ::fcntl(3, F_SETFD, 0);
    } else {
      ::dup2(ends[1], 3);
    }
    // Its complaints about limits it may not raise as this user are noise.
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere >= 0) ::dup2(nowhere, 2);
    ::execlp("dbus-daemon", "dbus-daemon", configOption.c_str(), "--nofork", "--nopidfile",
             "--print-address=3", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  if (daemon_ < 0) {
    ::close(ends[0]);
    return;
  }
  // The daemon prints its address and a line break once it listens.
  char byte = 0;
  while (::read(ends[0], &byte, 1) == 1 && byte != '\n') address_ += byte;
  ::close(ends[0]);
  // The daemon has read its configuration once it prints the address.
  ::unlink(configPath);
  if (address_.empty()) return;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
  current_ = nullptr;
  if (daemon_ <= 0) return;
  ::kill(daemon_, SIGTERM);
  ::waitpid(daemon_, nullptr, 0);
}

}  // namespace tonvale::testing
