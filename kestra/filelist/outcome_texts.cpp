#include "kestra/filelist/outcome_texts.h"

#include <array>
#include <string_view>
#include <utility>

#include "kestra/platform/movie_variables.h"

namespace tonvale {
namespace {

constexpr char listSeparator = '|';
constexpr std::string_view separatorShownInText = "\u00a6";

// One entry of a "|"-joined list: the separator inside it would split it, and
// a carriage return (the program's own line break) is a plain line break to
// a movie.
std::string listEntry(std::string_view text) {
  std::string entry;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == listSeparator) {
      entry += separatorShownInText;
    } else if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      entry += '\n';
    } else {
      entry += c;
    }
  }
  return entry;
}

std::string detailOf(const FileOutcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::none:
      return {};
    case OutcomeKind::converted:
      return "Converted to " + outcome.output +
             (outcome.written.empty() ? std::string() : ": " + outcome.written) +
             (outcome.loudness.empty() ? std::string() : "; " + outcome.loudness) +
             (outcome.note.empty() ? std::string() : ". " + outcome.note);
    case OutcomeKind::failed:
    case OutcomeKind::missing:
    case OutcomeKind::clash:
      return outcome.error;
    case OutcomeKind::kept:
      return outcome.output + " already exists and was kept; nothing was written";
    case OutcomeKind::cancelled:
      return "Cancelled; nothing was written";
    case OutcomeKind::notReached:
      return "Not converted: the batch ended before this file";
  }
  return {};
}

template <typename EntryOf>
std::string joined(const FileList& list, EntryOf entryOf) {
  std::string text;
  for (std::size_t position = 1; position <= list.count(); ++position) {
    if (position > 1) text += listSeparator;
    text += listEntry(entryOf(list.outcome(position)));
  }
  return text;
}

}  // namespace

std::string outcomeKindsText(const FileList& list) {
  return joined(
      list, [](const FileOutcome& outcome) { return std::string(outcomeKindText(outcome.kind)); });
}

std::string outcomeDetailsText(const FileList& list) {
  return joined(list, detailOf);
}

std::string outputOnDisk(const FileOutcome& outcome) {
  const bool onDisk = outcome.kind == OutcomeKind::converted || outcome.kind == OutcomeKind::kept;
  return onDisk ? outcome.output : std::string();
}

std::string outcomeOutputsText(const FileList& list) {
  return joined(list, outputOnDisk);
}

std::vector<std::string> outputsOnDisk(const FileList& list) {
  std::vector<std::string> outputs;
  for (std::size_t position = 1; position <= list.count(); ++position) {
    std::string output = outputOnDisk(list.outcome(position));
    if (!output.empty()) outputs.push_back(std::move(output));
  }
  return outputs;
}

std::string outcomeSummaryText(const FileList& list) {
  OutcomeCounts counts;
  for (std::size_t position = 1; position <= list.count(); ++position)
    counts.add(list.outcome(position).kind);
  return outcomeSummaryText(counts);
}

std::string outcomeSummaryText(const OutcomeCounts& counts) {
  // A clash is no word of its own in a sentence: the count says what
  // happened to those files.
  const std::array<std::pair<std::size_t, std::string_view>, 7> parts{{
      {counts.converted, outcomeKindText(OutcomeKind::converted)},
      {counts.failed, outcomeKindText(OutcomeKind::failed)},
      {counts.clash, "not written (name clash)"},
      {counts.kept, outcomeKindText(OutcomeKind::kept)},
      {counts.missing, outcomeKindText(OutcomeKind::missing)},
      {counts.cancelled, outcomeKindText(OutcomeKind::cancelled)},
      {counts.notReached, outcomeKindText(OutcomeKind::notReached)},
  }};
  std::string summary;
  for (const auto& [count, word] : parts) {
    if (count == 0) continue;
    if (!summary.empty()) summary += ", ";
    summary += std::to_string(count) + " " + std::string(word);
  }
  return summary;
}

void sendOutcomes(const FileList& list, Player& movie) {
  movie.setVariable(movie_variable::fileStatus, outcomeKindsText(list));
  movie.setVariable(movie_variable::fileStatusText, outcomeDetailsText(list));
  movie.setVariable(movie_variable::fileOutput, outcomeOutputsText(list));
  movie.setVariable(movie_variable::outcomeSummary, outcomeSummaryText(list));
}

}  // namespace tonvale
