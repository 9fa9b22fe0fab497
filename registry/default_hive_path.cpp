#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "registry/hive_file_backend.h"

namespace tonvale::registry {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string homeFolder() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return ".";
}

}  // namespace

std::string defaultHivePath() {
  if (std::string path = environment("TONVALE_REGISTRY"); !path.empty()) return path;
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
  if (std::string config = environment("XDG_CONFIG_HOME"); config.starts_with('/'))
    return config + "/tonvale/registry.reg";
  return homeFolder() + "/.config/tonvale/registry.reg";
}

}  // namespace tonvale::registry
