/*
 * Picks the hive file's path: a non-empty TONVALE_REGISTRY wins, else the folder
 * user_folders::configuration() gives, else ./.config, then tonvale/registry.reg.
 */
#include <cstdlib>

#include "common/user_folders.h"
#include "registry/hive_file_backend.h"

namespace tonvale::registry {

std::string defaultHivePath() {
  if (const char* path = std::getenv("TONVALE_REGISTRY"); path != nullptr && *path != '\0')
    return path;
  const std::string settings = user_folders::configuration();
  return (settings.empty() ? std::string("./.config") : settings) + "/tonvale/registry.reg";
}

}  // namespace tonvale::registry
