#pragma once

#include <cstddef>
#include <string>

#include "common/atomic_file.h"

namespace tonvale::audio {

// A hidden file beside the destination that becomes the destination only on
// commit(). Until then the destination is untouched; without a commit the
// temporary file is removed when the object goes, and so it is when commit()
// fails. Failures are thrown as the library's errors.
class TemporaryOutput {
 public:
  // Creates ".<name>.tonvale-XXXXXX<ext>" in the destination's folder, so a
  // missing or unwritable folder fails here, before any work is done.
  explicit TemporaryOutput(std::string destination);

  [[nodiscard]] int descriptor() const { return file_.descriptor(); }
  [[nodiscard]] const std::string& destination() const { return file_.target(); }

  // Writes all of `size` bytes at the current position, or throws.
  void write(const void* data, std::size_t size);
  // The current position: where the next write() lands.
  [[nodiscard]] long long position() const;
  // Writes at `offset` without moving the current position.
  void writeAt(const void* data, std::size_t size, long long offset);

  // Starts the disk write of what was written since the last start, once
  // that is a few MB, so that commit() has little left to flush. write()
  // does this on its own; a writer that writes to descriptor() directly calls
  // it after each block.
  void startWriteBack();

  // Makes the data durable and renames the file into place. With
  // Existing::keep a file that is at the destination by then (one that
  // appeared after the user was asked whether to overwrite) is not replaced:
  // the commit fails with error 58 and can be made again, with
  // Existing::replace once the user agrees.
  using Existing = AtomicFile::Existing;
  void commit(Existing existing = Existing::replace);

 private:
  AtomicFile file_;
  long long writeBackFrom_ = 0;
  std::size_t writtenSinceCheck_ = 0;
};

}  // namespace tonvale::audio
