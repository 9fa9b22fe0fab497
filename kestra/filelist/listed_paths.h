#pragma once

#include <cstddef>
#include <string>

#include "kestra/filelist/file_list.h"
#include "kestra/intake/path_intake.h"

namespace tonvale {

// What one addition to the list took.
struct ListedPaths {
  std::size_t added = 0;
  // Paths not added because the list was full.
  std::size_t refused = 0;
  // What the intake left out, to be told: "2 files skipped: ...", or empty.
  std::string note;
};

// Appends the intake's paths that are not listed yet, in order, while the
// list has room.
ListedPaths appendIntake(FileList& list, const Intake& intake);

// What the user is told when an addition met a full list.
[[nodiscard]] std::string listFullText();

}  // namespace tonvale
