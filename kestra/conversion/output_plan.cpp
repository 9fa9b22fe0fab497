#include "kestra/conversion/output_plan.h"

#include <filesystem>

#include "common/utf8_path.h"

namespace tonvale {
namespace {

// Two texts that name one path without asking the file system: doubled
// separators and "." parts do not count.
std::string nameKey(const std::string& path) {
  return utf8FromPath(pathFromUtf8(path).lexically_normal());
}

}  // namespace

std::string clashText(const OutputClash& clash) {
  const std::string start = "Not converted: its output " + clash.output;
  const std::string byFile = clash.sameFileByAnotherName ? " (the same file by another name)" : "";
  if (clash.with == OutputClash::With::source) {
    if (clash.other == clash.output)
      return start + " is itself a file of this list, and a listed file is never overwritten";
    return start + " would replace " + clash.other + byFile +
           ", a file of this list, and a listed file is never overwritten";
  }
  return start + " is also the output of " + clash.other + byFile +
         ", listed before it; one file of a batch never replaces another's output";
}

void OutputPlan::start(const FileList& list) {
  planned_ = 0;
  sourceByName_.clear();
  sourceByFile_.clear();
  claimedBy_.clear();
  writtenByFile_.clear();
  extend(list);
}

void OutputPlan::extend(const FileList& list) {
  // Every source first: an early file's output may be a later file itself.
  const std::size_t from = planned_ + 1;
  for (std::size_t position = from; position <= list.count(); ++position) {
    // A listed name is never written, also when no file is there now: one
    // may come (a slow share, a file being copied) before its turn.
    const std::string& source = list.at(position);
    sourceByName_.try_emplace(nameKey(source), position);
    if (const auto file = file_system::fileIdentity(source))
      sourceByFile_.try_emplace(*file, position);
  }
  for (std::size_t position = from; position <= list.count(); ++position)
    plan(position, list.at(position));
  planned_ = list.count();
}

void OutputPlan::plan(std::size_t position, const std::string& source) {
  // A source that is not there writes nothing, so it claims nothing either.
  if (!file_system::fileExists(source)) return;
  claimedBy_.try_emplace(nameKey(outputOf_(source)), position);
}

std::optional<OutputClash> OutputPlan::clashFor(std::size_t position, const FileList& list) {
  const std::string output = outputOf_(list.at(position));
  const std::string key = nameKey(output);
  const auto clashWith = [&](OutputClash::With with, std::size_t other, bool byFile) {
    return OutputClash{with, output, list.at(other), byFile};
  };

  if (const auto source = sourceByName_.find(key); source != sourceByName_.end())
    return clashWith(OutputClash::With::source, source->second, false);
  const auto file = file_system::fileIdentity(output);
  if (file) {
    if (const auto source = sourceByFile_.find(*file); source != sourceByFile_.end())
      return clashWith(OutputClash::With::source, source->second, true);
  }
  // The plan was made with the settings at the batch's start; an output
  // folder changed since gives outputs that nobody claimed yet.
  const auto [claim, claimedNow] = claimedBy_.try_emplace(key, position);
  if (!claimedNow && claim->second != position)
    return clashWith(OutputClash::With::output, claim->second, false);
  if (file) {
    if (const auto written = writtenByFile_.find(*file); written != writtenByFile_.end())
      return clashWith(OutputClash::With::output, written->second, true);
  }
  return std::nullopt;
}

void OutputPlan::written(std::size_t position, const std::string& output) {
  if (const auto file = file_system::fileIdentity(output))
    writtenByFile_.try_emplace(*file, position);
}

}  // namespace tonvale
