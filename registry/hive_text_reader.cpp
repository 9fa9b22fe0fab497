/*
 * Parses the .reg text form into a Hive in one pass. read takes lines one at a time through
 * nextLine. Each key line makes its key current and creates every key along its path, and each
 * value line that follows stores a value in that current key. Quoted strings, dwords and hex data
 * each have their own reader, and hex data may run over several lines when each line but the last
 * ends with a backslash. Any line it cannot read throws HiveTextError with that line's number.
 */
#include <algorithm>
#include <charconv>
#include <vector>

#include "registry/hive_text.h"
#include "registry/root_names.h"
#include "registry/value_types.h"

namespace tonvale::registry {
namespace {

// Treating \r as a blank makes CR LF line ends read like LF.
std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool sameName(std::string_view a, std::string_view b) {
  return !NameLess{}(a, b) && !NameLess{}(b, a);
}

// Reads the text line by line. A person may have edited it, so it is lenient
// where that costs nothing (blanks, CR LF, comments, a backslash that escapes
// nothing) and refuses whatever it cannot read for certain.
class HiveTextReader {
 public:
  explicit HiveTextReader(std::string_view text) : text_(text) {}

  Hive read() {
    // The UTF-8 byte order mark is dropped before the header. An empty text, or one with only the
    // mark, has no line and gives an empty hive.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    std::string_view line;
    if (!nextLine(line)) return {};
    if (line != hiveHeader) fail("the first line is not \"" + std::string(hiveHeader) + "\"");
    while (nextLine(line)) {
      // Comments and blank lines are skipped only here. A line read as a continuation of hex data
      // is taken as data, even when it starts with ';'.
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        readKeyLine(line);
      } else if (line.front() == '"' || line.front() == '@') {
        readValueLine(line);
      } else {
        fail("a line that is neither a key in brackets nor a value");
      }
    }
    return std::move(hive_);
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw HiveTextError(lineNumber_, reason);
  }

  // The next line without its surrounding blanks; false at the end.
  bool nextLine(std::string_view& line) {
    // A text that ends with a newline gives no empty last line, because position_ then equals the
    // size.
    if (position_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find('\n', position_), text_.size());
    line = trimBlanks(text_.substr(position_, end - position_));
    // After the last line this is size() + 1, which the check above still catches.
    position_ = end + 1;
    ++lineNumber_;
    return true;
  }

  void readKeyLine(std::string_view line) {
    if (line.back() != ']') fail("a key line that does not end with \"]\"");
    std::string_view path = line.substr(1, line.size() - 2);
    if (path.starts_with('-')) fail("a key deletion, which a hive file cannot hold");
    std::vector<std::string_view> parts;
    for (;;) {
      // Empty parts are kept: "[HKEY_CURRENT_USER\]" splits into the root and an empty name, which
      // is refused below.
      const std::size_t end = path.find('\\');
      parts.push_back(path.substr(0, end));
      if (end == std::string_view::npos) break;
      path.remove_prefix(end + 1);
    }
    KeyAddress address;
    for (const RootName& root : rootNames) {
      // The root is matched against each known root name without regard to case. With no match,
      // root stays noRoot.
      if (sameName(root.name, parts.front())) address.root = root.handle;
    }
    if (address.root == noRoot) fail("an unknown root key \"" + std::string(parts.front()) + "\"");
    // parts always holds at least the root, so size - 1 cannot wrap.
    if (parts.size() - 1 > maxKeyDepth) fail("a key path deeper than the registry allows");
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (parts[i].empty()) fail("an empty key name in a key path");
      address.names.emplace_back(parts[i]);
    }
    bool created = false;
    // A key named twice, even in another case, reopens the same key, so its values merge.
    current_ = &hive_.create(address, created);
  }

  std::string readQuoted(std::string_view line, std::size_t& position) const {
    std::string text;
    // position points at the opening quote, so reading starts just after it.
    for (std::size_t i = position + 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '"') {
        position = i + 1;
        return text;
      }
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) ++i;
      text += line[i];
    }
    fail("a text without its closing quotation mark");
  }

  void readValueLine(std::string_view line) {
    if (current_ == nullptr) fail("a value before the first key");
    std::size_t position = 0;
    std::string name;
    // @ names the default value, which is stored under the empty name.
    if (line.front() == '@') {
      position = 1;
    } else {
      name = readQuoted(line, position);
    }
    std::string_view rest = trimBlanks(line.substr(position));
    if (!rest.starts_with('=')) fail("a value name without \"=\"");
    rest = trimBlanks(rest.substr(1));
    HiveValue value;
    if (rest.starts_with('"')) {
      position = 0;
      value.data = readQuoted(rest, position);
      if (!trimBlanks(rest.substr(position)).empty()) fail("text after a value's closing quote");
    } else if (rest.starts_with("dword:")) {
      // A dword is stored as four bytes, least significant first: dword:00000102 gives the bytes
      // 02 01 00 00.
      value = readDword(rest.substr(6));
    } else if (rest.starts_with("hex")) {
      value = readHex(rest);
    } else {
      fail("a value that is neither a quoted text, dword: nor hex:");
    }
    // A value given twice in one key keeps the last data, under the name as first written.
    current_->values.insert_or_assign(name, std::move(value));
  }

  HiveValue readDword(std::string_view digits) const {
    unsigned number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    // from_chars reports a number too large for unsigned as an error. The size check also refuses
    // longer runs of leading zeros, and an empty digit string fails the parse.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.size() > 8)
      fail("a dword that is not up to eight hex digits");
    HiveValue value{valueType::dword, std::string(4, '\0')};
    for (int i = 0; i < 4; ++i) value.data[i] = static_cast<char>(number >> (8 * i) & 0xFF);
    return value;
  }

  HiveValue readHex(std::string_view text) {
    // Plain hex: is binary. hex(n): takes the type n, read as hexadecimal, so hex(2): gives type
    // 2.
    HiveValue value{valueType::binary, {}};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) fail("hex data without \":\"");
    const std::string_view kind = text.substr(0, colon);
    if (kind != "hex") {
      // The minimum of six characters refuses "hex()", which has no digits.
      if (kind.size() < 6 || !kind.starts_with("hex(") || !kind.ends_with(')'))
        fail("a hex type that is not \"hex:\" or \"hex(n):\"");
      const std::string_view digits = kind.substr(4, kind.size() - 5);
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value.type, 16);
      if (error != std::errc() || end != digits.data() + digits.size())
        fail("a hex type whose number is not hexadecimal");
    }
    std::string bytes(text.substr(colon + 1));
    std::string_view next;
    // A trailing backslash joins the next line, already trimmed: "01,02,\" followed by "03" gives
    // 01,02,03.
    while (!bytes.empty() && bytes.back() == '\\') {
      bytes.pop_back();
      if (!nextLine(next)) fail("hex data continued past the end of the file");
      bytes += next;
    }
    // "hex:" with nothing after it gives empty data.
    appendHexBytes(trimBlanks(bytes), value.data);
    return value;
  }

  void appendHexBytes(std::string_view text, std::string& data) const {
    while (!text.empty()) {
      const std::size_t comma = std::min(text.find(','), text.size());
      const std::string_view digits = trimBlanks(text.substr(0, comma));
      unsigned byte = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
      // A single digit is accepted, so "1" reads as the byte 01.
      if (digits.empty() || digits.size() > 2 || error != std::errc() ||
          end != digits.data() + digits.size())
        fail("hex data that is not bytes of two hex digits separated by commas");
      data += static_cast<char>(byte);
      if (comma == text.size()) break;
      text.remove_prefix(comma + 1);
      if (text.empty()) fail("hex data that ends with a comma");
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t lineNumber_ = 0;
  Hive hive_;
  // Null until the first key line. It points into hive_, whose keys do not move while later keys
  // are added.
  HiveKey* current_ = nullptr;
};

}  // namespace

Hive readHiveText(std::string_view text) {
  return HiveTextReader(text).read();
}

}  // namespace tonvale::registry
