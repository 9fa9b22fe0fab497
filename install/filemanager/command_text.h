#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tonvale::install::filemanager {

// How the converter's path is written into each kind of entry, so that it
// reaches exec as one argument whatever characters it holds. File names never
// go through these: the file managers put the selected files in place of %F
// themselves, each as one argument.

// For a POSIX shell: single quotes, an inner ' written as '\''.
[[nodiscard]] std::string shellQuoted(std::string_view text);

// A quoted argument of a desktop entry's Exec key, escaped once more as the
// key file's string value ("\" doubled), with "%" written as "%%".
[[nodiscard]] std::string desktopExecArgument(std::string_view text);

// A key file string value: "\" doubled. Newlines are refused by the caller.
[[nodiscard]] std::string keyFileValue(std::string_view text);

// Character data or an attribute value in XML.
[[nodiscard]] std::string xmlEscaped(std::string_view text);

// "%" doubled, for command templates that substitute %F and friends.
[[nodiscard]] std::string percentEscaped(std::string_view text);

// Each item between `before` and `after`, in order: ("*.", ";") makes
// "*.mp3;*.mp2;" of {"mp3", "mp2"}.
template <typename Items>
[[nodiscard]] std::string listText(const Items& items, std::string_view before,
                                   std::string_view after) {
  std::string text;
  for (const auto& item : items) {
    text += before;
    text += item;
    text += after;
  }
  return text;
}

// Throws RunTimeError when the converter's path cannot stand in an entry at
// all: it must be absolute and hold no control character.
void checkProgramPath(std::string_view path);

}  // namespace tonvale::install::filemanager
