#include "kestra/filelist/dialog_selection.h"

#include "kestra/platform/file_system.h"

namespace tonvale {
namespace {

std::vector<std::string_view> splitAtNul(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto nul = text.find('\0');
    parts.push_back(text.substr(0, nul));
    if (nul == std::string_view::npos) return parts;
    text.remove_prefix(nul + 1);
  }
}

}  // namespace

std::vector<std::string> filenamesFromDialogResult(std::string_view text) {
  if (text.empty()) return {};
  const std::vector<std::string_view> parts = splitAtNul(text);
  if (parts.size() == 1) return {std::string(parts.front())};

  const std::string_view folder = parts.front();
  const bool endsInSeparator = !folder.empty() && file_system::isSeparator(folder.back());
  std::vector<std::string> paths;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) continue;  // the platform may end the text with an extra NUL
    std::string path(folder);
    if (!endsInSeparator) path += file_system::separator;
    path += parts[i];
    paths.push_back(std::move(path));
  }
  return paths;
}

int safeUpperBound(std::size_t elementCount, int lowerBound) {
  if (elementCount == 0) return 0;
  const long long upper =
      static_cast<long long>(lowerBound) + static_cast<long long>(elementCount) - 1;
  return upper > 32767 || upper < -32768 ? 0 : static_cast<int>(upper);
}

}  // namespace tonvale
