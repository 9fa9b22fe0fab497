#pragma once

#include <string>
#include <string_view>

#include "registry/custom_registry.h"

namespace tonvale::install {

// "Convert to ...." of our own on a file class: a static verb whose command
// starts the converter with the chosen file. It hangs on the same classes as
// the context-menu handler and comes and goes with it, because the handler's
// shell extension is not part of this product.
struct ConverterVerb {
  std::string command;  // the command line, "%1" standing for the file
  bool operator==(const ConverterVerb&) const = default;
};

inline constexpr const char* verbLabel = "Convert to ....";

// A command line starts one process per chosen file whatever the model says;
// "Document" keeps Explorer's limit of 15 files, so that a large selection
// does not open a hundred consoles at once ("Player" would allow 100).
inline constexpr const char* verbSelectionModel = "Document";

// "HKEY_CLASSES_ROOT\" + class + "\shell\TonvaleConvert".
[[nodiscard]] std::string verbKeyPath(const std::string& fileClass);

// The verb's command for the converter at `programPath`: the path in double
// quotes, then "%1" in double quotes, so that the program and the file each
// arrive as one argument whatever blanks they hold (neither can hold a double
// quotation mark). A "%" in the path is doubled: the shell would otherwise
// take it for the start of a placeholder or a variable.
[[nodiscard]] std::string verbCommandFor(std::string_view programPath);

// Whether the class carries exactly this verb.
[[nodiscard]] bool verbIsAttached(const registry::InstallRegistry& registry,
                                  const std::string& fileClass, const ConverterVerb& verb);

void attachVerb(const registry::InstallRegistry& registry, const std::string& fileClass,
                const ConverterVerb& verb);

// Removes the verb and its command. The "shell" key above stays, as the
// handler's "ShellEx" does: other verbs may live there.
void detachVerb(const registry::InstallRegistry& registry, const std::string& fileClass);

}  // namespace tonvale::install
