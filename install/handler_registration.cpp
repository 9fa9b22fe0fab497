#include "install/handler_registration.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/text_case.h"
#include "filetypes/convertible_types.h"
#include "install/installer_identity.h"

namespace tonvale::install {

namespace {

constexpr const char* classesRoot = "HKEY_CLASSES_ROOT\\";
constexpr const char* failedRead = "Error";

[[nodiscard]] std::string entryName(std::size_t number) {
  return "ContextMenu" + std::to_string(number);
}

}  // namespace

std::string handlerKeyPath(const std::string& fileClass) {
  return classesRoot + fileClass + "\\ShellEx\\ContextMenuHandlers\\VeltroShl";
}

HandlerRegistration::HandlerRegistration(const registry::InstallRegistry& registry,
                                         InstallerDesktop& desktop,
                                         std::optional<ConverterVerb> verb)
    : registry_(registry), desktop_(desktop), verb_(std::move(verb)) {}

std::vector<std::string> HandlerRegistration::loadStoredClasses() const {
  std::vector<std::string> classes;
  for (std::size_t n = 1;; ++n) {
    std::string fileClass = registry_.readValue(listKeyPath, entryName(n));
    if (fileClass == failedRead) break;
    classes.push_back(std::move(fileClass));
  }
  return classes;
}

std::vector<std::string> HandlerRegistration::collectFileClasses() const {
  std::vector<std::string> classes;
  for (const std::string& extension : convertibleExtensions()) {
    const std::string extensionKey = std::string(classesRoot) + "." + extension;
    std::string fileClass = registry_.readValue(extensionKey, "");
    // An empty default names no class either: taking it as one would hang the
    // handler under "HKEY_CLASSES_ROOT\\ShellEx" and leave the extension
    // without it, and the registration would never count as up to date.
    if (fileClass == failedRead || fileClass.empty()) {
      registry_.createKey(extensionKey);
      registry_.setValue(extensionKey, "", productFileClass);
      const std::string productClassKey = classesRoot + std::string(productFileClass);
      registry_.createKey(productClassKey);
      registry_.setValue(productClassKey, "", productFileClassDescription);
      fileClass = productFileClass;
    }
    if (std::find(classes.begin(), classes.end(), fileClass) == classes.end())
      classes.push_back(std::move(fileClass));
  }
  return classes;
}

bool HandlerRegistration::handlerIsAttached(const std::string& fileClass) const {
  if (verb_ && !verbIsAttached(registry_, fileClass, *verb_)) return false;
  return equalsIgnoringAsciiCase(registry_.readValue(handlerKeyPath(fileClass), ""),
                                 handlerClassId);
}

bool HandlerRegistration::isUpToDate(const std::vector<std::string>& stored,
                                     const std::vector<std::string>& current) const {
  if (stored.empty() || current.empty() || stored != current) return false;
  return std::all_of(stored.begin(), stored.end(),
                     [this](const std::string& fileClass) { return handlerIsAttached(fileClass); });
}

void HandlerRegistration::registerHandlers() const {
  // The stored list is read before collecting, because collecting may already
  // write the product's file class.
  const std::vector<std::string> stored = loadStoredClasses();
  const std::vector<std::string> current = collectFileClasses();
  if (isUpToDate(stored, current)) return;

  writeHandlers(current);
  // The registry module swallows every write failure; reading the handler
  // keys back is the only way to know whether the confirmation is true.
  const bool written = std::all_of(current.begin(), current.end(), [this](const auto& fileClass) {
    return handlerIsAttached(fileClass);
  });
  desktop_.messageBox(written ? confirmationText : registrationFailedText, programTitle);
}

void HandlerRegistration::writeHandlers(const std::vector<std::string>& fileClasses) const {
  unregisterHandlers();
  for (std::size_t k = 1; k <= fileClasses.size(); ++k) {
    const std::string& fileClass = fileClasses[k - 1];
    // Without the list key nothing is remembered, but the handler is still
    // attached below.
    registry_.setValue(listKeyPath, entryName(k), fileClass);
    const std::string classKey = classesRoot + fileClass;
    registry_.createKey(classKey + "\\ShellEx");
    registry_.createKey(classKey + "\\ShellEx\\ContextMenuHandlers");
    registry_.createKey(handlerKeyPath(fileClass));
    registry_.setValue(handlerKeyPath(fileClass), "", handlerClassId);
    if (verb_) attachVerb(registry_, fileClass, *verb_);
  }
}

void HandlerRegistration::unregisterHandlers() const {
  // Stops at the first gap: an entry stored after a gap is never reached and
  // stays.
  for (std::size_t n = 1;; ++n) {
    const std::string fileClass = registry_.readValue(listKeyPath, entryName(n));
    if (fileClass == failedRead) break;
    registry_.deleteKey(handlerKeyPath(fileClass));
    if (verb_) detachVerb(registry_, fileClass);
    // deleteValue's "Error" only says the list key could not be opened, which
    // the read above has just disproved.
    (void)registry_.deleteValue(listKeyPath, entryName(n));
  }
}

}  // namespace tonvale::install
