#pragma once

#include <string>
#include <vector>

namespace tonvale::desktop {

// The folder of the one-copy lock and of the socket that hands a later
// start's files to the open window. Whoever owns these decides where a later
// start's files go, so the folder must be one only this user can enter: the
// session's runtime folder, else a folder of this user's own in the
// temporary folder, else one in the user's cache. A folder that exists but
// belongs to someone else, or that others may enter, is passed over.
struct PrivateRuntimeFolder {
  std::string path;                  // empty when no folder could be had
  std::vector<std::string> refused;  // each folder passed over, and why
};

[[nodiscard]] PrivateRuntimeFolder privateRuntimeFolder();

}  // namespace tonvale::desktop
