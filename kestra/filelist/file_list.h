#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kestra/platform/file_outcome.h"

namespace tonvale {

// The input files of the next batch, in the order the batch converts them.
// Positions run from 1 to count(); an item is a path exactly as it arrived.
// Positions are 16-bit in the movie's protocol, so the list stops at 32767.
// Each item carries the outcome of the last batch; it moves with its item.
class FileList {
 public:
  static constexpr std::size_t capacity = 32767;

  [[nodiscard]] std::size_t count() const { return items_.size(); }
  [[nodiscard]] bool empty() const { return items_.empty(); }
  [[nodiscard]] bool full() const { return items_.size() >= capacity; }

  // The item at a 1-based position; throws RunTimeError (invalid call) for a
  // position outside the list.
  [[nodiscard]] const std::string& at(std::size_t position) const;

  // True when an item has exactly this text (case-sensitive, no
  // normalisation of any kind).
  [[nodiscard]] bool contains(const std::string& path) const;

  // Appends at the end; false (and nothing appended) when the list is full.
  [[nodiscard]] bool append(std::string path);

  // Removes the item at a 1-based position; false when there is none.
  bool removeAt(std::size_t position);

  void clear() { items_.clear(); }

  // The outcome of the last batch for the item at a 1-based position; throws
  // like at() for a position outside the list.
  [[nodiscard]] const FileOutcome& outcome(std::size_t position) const;
  void setOutcome(std::size_t position, FileOutcome outcome);
  // Forgets every item's outcome (a new batch starts).
  void clearOutcomes();

 private:
  struct Item {
    std::string path;
    FileOutcome outcome;
  };
  [[nodiscard]] std::size_t indexOf(std::size_t position) const;

  std::vector<Item> items_;
};

}  // namespace tonvale
