#pragma once

#include <QQmlPropertyMap>
#include <string>

namespace tonvale::desktop {

// The movie's variables, owned by the player. The movie binds to
// vars["_root.name"] and writes into it when its own controls change; the
// program sets and gets by path. Both sides see a change at once, so a get
// right after the movie wrote returns the new value.
class VariableStore {
 public:
  VariableStore();

  void set(const std::string& path, const std::string& value);
  [[nodiscard]] std::string get(const std::string& path) const;

  // The object the movie sees as `vars`. It stays owned here.
  [[nodiscard]] QQmlPropertyMap* movieView() { return &map_; }

 private:
  QQmlPropertyMap map_;
};

}  // namespace tonvale::desktop
