/*
 * Renders a whole hive as registry-export text: the header and a blank line, then for each root in
 * rootNames order a depth-first walk of its keys. writeKey writes one bracketed section per key
 * with a name=data line per value, then recurses into sub-keys with the path extended by a
 * backslash and the sub-key's name. writeData picks the quoted, dword or hex form, and writeHex
 * wraps hex data against the column measured from the start of the value's line.
 */
#include <cstdio>

#include "registry/hive_text.h"
#include "registry/plain_text.h"
#include "registry/root_names.h"
#include "registry/value_types.h"

namespace tonvale::registry {
namespace {

// Hex lines wrap near this column, as a registry export does, so that a long
// value stays readable in an editor.
constexpr std::size_t hexLineWidth = 77;

// Only backslash and double quote are escaped, so the text must already be plain with no line
// breaks; a"b comes out as "a\"b".
void writeQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// `column` is where the output already stands on its line; each byte adds two digits and, except
// the last, a comma, and at 77 or more a backslash, newline and two-space indent follow. Starting
// at column 10, 23 bytes fit before the first break, and the last byte never leaves a dangling
// continuation.
void writeHex(std::string& out, std::string_view bytes, std::size_t column) {
  char digits[3];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    out += digits;
    column += 2;
    if (i + 1 == bytes.size()) break;
    out += ',';
    ++column;
    if (column >= hexLineWidth) {
      out += "\\\n  ";
      column = 2;
    }
  }
}

void writeData(std::string& out, const HiveValue& value, std::size_t lineStart) {
  if (value.type == typeString && isPlainText(value.data)) {
    writeQuoted(out, value.data);
  } else if (value.type == valueType::dword && value.data.size() == 4) {
    unsigned number = 0;
    for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<unsigned char>(value.data[i]);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", number);
    out += "dword:";
    out += digits;
  } else {
    if (value.type == valueType::binary) {
      out += "hex:";
    } else {
      char prefix[24];
      std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.type));
      out += prefix;
    }
    // The column counts the value name, '=' and the prefix already written on this line.
    writeHex(out, value.data, out.size() - lineStart);
  }
}

void writeKey(std::string& out, const std::string& path, const HiveKey& key, bool isRoot) {
  // A root is always there; its section is only written to hold its values.
  if (!isRoot || !key.values.empty()) {
    out += '[' + path + "]\n";
    for (const auto& [name, value] : key.values) {
      const std::size_t lineStart = out.size();
      if (name.empty()) {
        out += '@';
      } else {
        writeQuoted(out, name);
      }
      out += '=';
      writeData(out, value, lineStart);
      out += '\n';
    }
    out += '\n';
  }
  // Sub-keys are walked even when a root's own section was skipped, so nested keys under an empty
  // root still appear.
  for (const auto& [name, subKey] : key.subKeys) writeKey(out, path + '\\' + name, *subKey, false);
}

}  // namespace

std::string writeHiveText(const Hive& hive) {
  std::string out(hiveHeader);
  out += "\n\n";
  for (std::size_t i = 0; i < rootNames.size(); ++i) {
    writeKey(out, std::string(rootNames[i].name), hive.root(i), true);
  }
  return out;
}

}  // namespace tonvale::registry
