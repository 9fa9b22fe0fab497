#pragma once

#include <string>

namespace tonvale::install::windows {

inline constexpr const char* converterProgramName = "kestra-cli.exe";

// The converter that "Convert to ...." starts: kestra-cli.exe in the
// installer's own folder, where the setup puts both.
[[nodiscard]] std::string converterBesideInstaller();

}  // namespace tonvale::install::windows
