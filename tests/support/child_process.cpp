/*
 * Runs a program through posix_spawn with its standard output and error each sent into a pipe,
 * reads both until the child closes them, then reaps it for its status. Pipe owns the descriptors.
 * environmentWith and pointersTo build the null-ended arrays posix_spawn takes, and these point
 * into vectors that must live until the call returns. Both pipes are drained together with poll,
 * so a child that fills one of them while the other is idle is not left waiting.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tonvale::testing {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    // With O_CLOEXEC the child keeps only the copies that the spawn actions dup2 onto descriptors
    // 1 and 2, and dup2 clears the flag on those copies.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void closeWrite() {
    ::close(write);
    write = -1;
  }
};

// An entry without '=' gives npos to substr, so the whole entry counts as its name.
std::string nameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// This process's environment with the given entries in place of those of
// the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& replacements) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string inherited = *entry;
    const bool replaced =
        std::any_of(replacements.begin(), replacements.end(),
                    [&](const std::string& r) { return nameOf(r) == nameOf(inherited); });
    if (!replaced) environment.push_back(inherited);
  }
  environment.insert(environment.end(), replacements.begin(), replacements.end());
  return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  // The pointers stay valid only while `texts` is neither changed nor destroyed.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const ErrorWatcher& onError,
                         const std::string& workingFolder) {
  Pipe out;
  Pipe err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> childEnvironment = environmentWith(environment);
  std::vector<char*> argvPointers = pointersTo(argv);
  std::vector<char*> environmentPointers = pointersTo(childEnvironment);

  pid_t child = 0;
  // posix_spawn does not search PATH, so `program` must be a path to the file.
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argvPointers.data(),
                                    environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  // Unless the parent closes its own write ends, the reads below never see end of file and the
  // loop never ends.
  out.closeWrite();
  err.closeWrite();

  ProcessResult result;
  std::array<pollfd, 2> streams{pollfd{out.read, POLLIN, 0}, pollfd{err.read, POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(streams.data(), streams.size(), -1) < 0) continue;
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
      // End of file or an error retires that stream, and an fd of -1 makes poll skip it.
      if (got <= 0) {
        streams[i].fd = -1;
        --open;
        continue;
      }
      std::string& text = i == 0 ? result.out : result.err;
      text.append(buffer, static_cast<std::size_t>(got));
      // After each chunk the watcher sees the whole error text so far, so it can signal the child
      // as soon as a message appears.
      if (i == 1 && onError) onError(result.err, child);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // For example, a child ended by SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace tonvale::testing
