#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "kestra/filelist/file_list.h"
#include "kestra/platform/file_system.h"

namespace tonvale {

// Why a file of the batch must not write its output.
struct OutputClash {
  enum class With {
    source,  // the output would replace a file of the list
    output,  // another file of the batch writes the same output
  };
  With with;
  std::string output;  // the output that is not written
  std::string other;   // the listed file it would replace, or the one that writes it too
  // The clash was found by the file itself (another spelling of the same
  // file, a folder that does not tell letter case apart, a link), not by its
  // name.
  bool sameFileByAnotherName = false;
};

// The sentence the row shows for a clash.
[[nodiscard]] std::string clashText(const OutputClash& clash);

// Where each file of a batch writes, decided before the batch writes
// anything: an output that would replace a file of the list, or an output of
// another file of the same batch, is a clash and must not be written. The
// first file of the list that names an output keeps it.
//
// Names are compared as the file system would resolve them where the file
// exists (the same device and inode, so another spelling, a link or a folder
// that does not tell letter case apart is caught), and by their text
// otherwise. On Linux "a.mp3" and "a.MP3" are two files, so they clash only
// where the folder makes them one. Written outputs are remembered by file
// too: a later output that turns out to be one of them is a clash.
class OutputPlan {
 public:
  using OutputOf = std::function<std::string(const std::string& source)>;

  explicit OutputPlan(OutputOf outputOf) : outputOf_(std::move(outputOf)) {}

  // Forgets the last batch and plans every file of the list.
  void start(const FileList& list);
  // Plans the files appended since; a list grows while a batch runs.
  void extend(const FileList& list);

  // Looks at the file at `position` right before it is converted, with the
  // output path it would write now: a clash, or nothing when it may write.
  [[nodiscard]] std::optional<OutputClash> clashFor(std::size_t position, const FileList& list);

  // The batch has written this output (converted the file at `position`).
  void written(std::size_t position, const std::string& output);

 private:
  using FileId = file_system::FileIdentity;

  void plan(std::size_t position, const std::string& source);

  OutputOf outputOf_;
  std::size_t planned_ = 0;
  // Listed files by their text and, where they exist, by file.
  std::unordered_map<std::string, std::size_t> sourceByName_;
  std::map<FileId, std::size_t> sourceByFile_;
  // Each output's first claimant.
  std::unordered_map<std::string, std::size_t> claimedBy_;
  std::map<FileId, std::size_t> writtenByFile_;
};

}  // namespace tonvale
