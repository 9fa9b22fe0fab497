#include "kestra/desktop/variable_store.h"

#include <QQmlEngine>

#include "kestra/platform/variable_path.h"

namespace tonvale::desktop {

VariableStore::VariableStore() {
  // The engine must never delete the map it is handed: it lives as long as
  // the player, and an engine that took it over would free it twice at exit.
  QQmlEngine::setObjectOwnership(&map_, QQmlEngine::CppOwnership);
}

void VariableStore::set(const std::string& path, const std::string& value) {
  // insert() notifies the movie's bindings; assigning through operator[]
  // would change the value silently.
  map_.insert(QString::fromStdString(resolveVariablePath(path)), QString::fromStdString(value));
}

std::string VariableStore::get(const std::string& path) const {
  const QVariant value = map_.value(QString::fromStdString(resolveVariablePath(path)));
  return value.isValid() ? value.toString().toStdString() : std::string();
}

}  // namespace tonvale::desktop
