#include "install/filemanager/command_text.h"

#include "common/run_time_error.h"

namespace tonvale::install::filemanager {

std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string desktopExecArgument(std::string_view text) {
  // Inside a quoted argument ", `, $ and \ take a backslash; the key file
  // then doubles every backslash once more.
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return percentEscaped(keyFileValue(quoted));
}

namespace {

// Every `twice` written twice, as key files and command templates escape it.
std::string doubled(std::string_view text, char twice) {
  std::string escaped;
  for (const char c : text) {
    if (c == twice) escaped += c;
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string keyFileValue(std::string_view text) {
  return doubled(text, '\\');
}

std::string xmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string percentEscaped(std::string_view text) {
  return doubled(text, '%');
}

void checkProgramPath(std::string_view path) {
  bool usable = !path.empty() && path.front() == '/';
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) usable = false;
  }
  if (!usable) {
    throw RunTimeError(error_number::invalidCall,
                       "The converter's path \"" + std::string(path) +
                           "\" cannot be written into a file-manager entry: it must be an "
                           "absolute path without control characters. Install the converter in "
                           "another folder and run the setup again.");
  }
}

}  // namespace tonvale::install::filemanager
