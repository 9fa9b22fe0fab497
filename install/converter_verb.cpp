#include "install/converter_verb.h"

namespace tonvale::install {
namespace {

constexpr const char* commandValue = "";
constexpr const char* selectionModelValue = "MultiSelectModel";

[[nodiscard]] std::string commandKeyPath(const std::string& fileClass) {
  return verbKeyPath(fileClass) + "\\command";
}

}  // namespace

std::string verbKeyPath(const std::string& fileClass) {
  return "HKEY_CLASSES_ROOT\\" + fileClass + "\\shell\\TonvaleConvert";
}

std::string verbCommandFor(std::string_view programPath) {
  std::string command = "\"";
  for (const char c : programPath) {
    command += c;
    if (c == '%') command += '%';
  }
  return command + "\" \"%1\"";
}

bool verbIsAttached(const registry::InstallRegistry& registry, const std::string& fileClass,
                    const ConverterVerb& verb) {
  return registry.readValue(verbKeyPath(fileClass), "") == verbLabel &&
         registry.readValue(verbKeyPath(fileClass), selectionModelValue) == verbSelectionModel &&
         registry.readValue(commandKeyPath(fileClass), commandValue) == verb.command;
}

void attachVerb(const registry::InstallRegistry& registry, const std::string& fileClass,
                const ConverterVerb& verb) {
  registry.createKey(commandKeyPath(fileClass));
  registry.setValue(verbKeyPath(fileClass), "", verbLabel);
  registry.setValue(verbKeyPath(fileClass), selectionModelValue, verbSelectionModel);
  registry.setValue(commandKeyPath(fileClass), commandValue, verb.command);
}

void detachVerb(const registry::InstallRegistry& registry, const std::string& fileClass) {
  registry.deleteKey(commandKeyPath(fileClass));
  registry.deleteKey(verbKeyPath(fileClass));
}

}  // namespace tonvale::install
