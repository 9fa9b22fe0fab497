#include "kestra/filelist/file_list.h"

#include <algorithm>

#include "common/run_time_error.h"

namespace tonvale {

std::size_t FileList::indexOf(std::size_t position) const {
  if (position < 1 || position > items_.size())
    throw RunTimeError(error_number::invalidCall, "The file list has no item at position " +
                                                      std::to_string(position) + " (it holds " +
                                                      std::to_string(items_.size()) + ")");
  return position - 1;
}

const std::string& FileList::at(std::size_t position) const {
  return items_[indexOf(position)].path;
}

bool FileList::contains(const std::string& path) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&path](const Item& item) { return item.path == path; });
}

bool FileList::append(std::string path) {
  if (full()) return false;
  items_.push_back({std::move(path), {}});
  return true;
}

bool FileList::removeAt(std::size_t position) {
  if (position < 1 || position > items_.size()) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position - 1));
  return true;
}

const FileOutcome& FileList::outcome(std::size_t position) const {
  return items_[indexOf(position)].outcome;
}

void FileList::setOutcome(std::size_t position, FileOutcome outcome) {
  items_[indexOf(position)].outcome = std::move(outcome);
}

void FileList::clearOutcomes() {
  for (Item& item : items_) item.outcome = {};
}

}  // namespace tonvale
