/*
 * Rebuilds a dotted variable path segment by segment, then puts "_root." in front.
 */
#include "kestra/platform/variable_path.h"

namespace tonvale {

std::string resolveVariablePath(std::string_view path) {
  std::string resolved;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    const std::string_view segment =
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (segment == "_root") {
      // A "_root" segment drops everything gathered before it: "_root.a._root.b" resolves to
      // "_root.b".
      resolved.clear();
    } else {
      if (!resolved.empty()) resolved += '.';
      resolved += segment;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return "_root." + resolved;
}

}  // namespace tonvale
