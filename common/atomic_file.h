#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace tonvale {

// A failed step of an atomic write, with the system's error number.
class AtomicWriteError : public std::system_error {
 public:
  enum class Step { create, setPermissions, write, sync, close, rename, syncFolder };

  AtomicWriteError(int errorNumber, Step step, const std::string& action)
      : std::system_error(errorNumber, std::generic_category(), action),
        step_(step),
        action_(action) {}

  [[nodiscard]] Step step() const { return step_; }
  // What was being done, without the system's words: "cannot write /x/y".
  [[nodiscard]] const std::string& action() const { return action_; }

 private:
  Step step_;
  std::string action_;
};

// The temporary file's name in the target's folder: the prefix, six
// characters that make it unique, and the suffix.
struct TemporaryName {
  std::string prefix;
  std::string suffix;
};

// A new file beside `target` that takes the target's place only on commit(),
// so that a reader, a crash or a full disk never meets a half-written file.
// Until then the target is untouched; without a commit, and when the commit
// fails before the rename, the temporary file is removed when the object
// goes. Every failure throws AtomicWriteError.
class AtomicFile {
 public:
  // `permissions`: the permission bits the file gets where files have them.
  AtomicFile(std::string target, const TemporaryName& name, int permissions);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  [[nodiscard]] int descriptor() const { return descriptor_; }
  [[nodiscard]] const std::string& target() const { return target_; }

  // Writes all of `size` bytes at the current position.
  void write(const void* data, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Writes at `offset` without moving the current position.
  void writeAt(const void* data, std::size_t size, long long offset);
  // The current position: where the next write() lands.
  [[nodiscard]] long long position() const;

  // What commit() does when a file of the target's name is there.
  enum class Existing { replace, keep };

  // Syncs the data, renames the file to the target, closes it and syncs the
  // folder. A file it replaces passes on its permission bits (a private file
  // stays private). With Existing::keep a file at the target, however it
  // got there, is not replaced: the commit fails with EEXIST at the rename
  // step and the temporary file stays, ready for another commit. A failing
  // folder sync (step syncFolder) is reported with the file already in
  // place.
  void commit(Existing existing = Existing::replace);

 private:
  [[noreturn]] void failedWrite() const;

  std::string target_;
  std::string temporaryPath_;  // empty once renamed
  int descriptor_ = -1;        // closed once the file has its name
  bool synced_ = false;
  int liveSlot_ = -1;  // where a process ending at once finds the temporary file
};

// Replaces the file with the text through an AtomicFile named "<file>.tmp-…",
// keeping the old file's permissions (0644 for a new file).
void replaceFileAtomically(const std::string& path, std::string_view text);

// The permission bits a new file of this user gets: read and write for all
// as far as the user's file-creation mask (umask) allows.
[[nodiscard]] int permissionsForNewFile();

}  // namespace tonvale
