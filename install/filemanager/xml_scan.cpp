#include "install/filemanager/xml_scan.h"

#include <algorithm>
#include <cstdint>

#include "common/text_case.h"

namespace tonvale::install::filemanager {
namespace {

constexpr int deepestNesting = 256;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || byte >= 0x80;
}

bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// The character a reference stands for ("&amp;", "&#38;", "&#x26;"), or
// nothing when it is not a valid one. `name` is what lies between & and ;.
std::optional<std::string> resolveReference(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name[0] == '#') {
    const bool isHex = name.size() > 1 && name[1] == 'x';
    const std::string_view digits = name.substr(isHex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (isHex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (isHex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return std::nullopt;
      code = code * (isHex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    const bool allowed = code == 0x9 || code == 0xa || code == 0xd ||
                         (code >= 0x20 && code <= 0xd7ff) || (code >= 0xe000 && code <= 0xfffd) ||
                         (code >= 0x10000 && code <= 0x10ffff);
    if (!allowed) return std::nullopt;
    std::string character;
    appendUtf8(character, code);
    return character;
  }
  if (name == "amp") return "&";
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "quot") return "\"";
  if (name == "apos") return "'";
  return std::nullopt;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  XmlScan scan() {
    XmlScan result;
    XmlElement root;
    if (scanDocument(root)) {
      result.root = std::move(root);
    } else {
      result.problem = problem_;
      result.problemLine =
          1 + static_cast<std::size_t>(std::count(
                  s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, s_.size())),
                  '\n'));
    }
    return result;
  }

 private:
  bool fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    return false;
  }
  [[nodiscard]] bool at(std::string_view text) const {
    return s_.substr(pos_, text.size()) == text;
  }
  [[nodiscard]] bool atEnd() const { return pos_ >= s_.size(); }

  void skipSpace() {
    while (!atEnd() && isSpace(s_[pos_])) ++pos_;
  }

  bool scanName(std::string& name) {
    if (atEnd() || !isNameStart(s_[pos_])) return fail("a name was expected");
    const std::size_t start = pos_;
    while (!atEnd() && isNameChar(s_[pos_])) ++pos_;
    name = std::string(s_.substr(start, pos_ - start));
    return true;
  }

  // At "&": a reference that ends with ";" and resolves (named ones declared
  // in an internal subset are accepted as they are).
  bool scanReference() {
    const std::size_t semicolon = s_.find(';', pos_);
    if (semicolon == std::string_view::npos || semicolon - pos_ > 40) {
      return fail("an \"&\" that starts no reference");
    }
    const std::string_view name = s_.substr(pos_ + 1, semicolon - pos_ - 1);
    bool valid = resolveReference(name).has_value();
    if (!valid && hasInternalSubset_ && !name.empty() && name[0] != '#') {
      valid = isNameStart(name[0]) && std::all_of(name.begin(), name.end(), isNameChar);
    }
    if (!valid) return fail("an invalid reference \"&" + std::string(name) + ";\"");
    pos_ = semicolon + 1;
    return true;
  }

  bool skipPast(std::string_view terminator, const std::string& what) {
    const std::size_t found = s_.find(terminator, pos_);
    if (found == std::string_view::npos) return fail(what + " that never ends");
    pos_ = found + terminator.size();
    return true;
  }

  bool scanComment() {
    pos_ += 4;  // <!--
    const std::size_t found = s_.find("--", pos_);
    if (found == std::string_view::npos) return fail("a comment that never ends");
    if (s_.substr(found, 3) != "-->") return fail("\"--\" inside a comment");
    pos_ = found + 3;
    return true;
  }

  bool scanProcessingInstruction(bool declarationAllowed) {
    pos_ += 2;  // <?
    std::string target;
    if (!scanName(target)) return false;
    if (asciiLowerCase(target) == "xml" && !declarationAllowed) {
      return fail("an XML declaration that is not at the very start");
    }
    if (!atEnd() && !isSpace(s_[pos_]) && !at("?>"))
      return fail("a malformed processing instruction");
    return skipPast("?>", "a processing instruction");
  }

  bool scanDoctype() {
    pos_ += 9;  // <!DOCTYPE
    char quote = 0;
    int subsetDepth = 0;
    while (!atEnd()) {
      const char c = s_[pos_];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (subsetDepth > 0 && at("<!--")) {
        if (!scanComment()) return false;
        continue;
      } else if (c == '[') {
        ++subsetDepth;
        hasInternalSubset_ = true;
      } else if (c == ']') {
        --subsetDepth;
      } else if (c == '>' && subsetDepth == 0) {
        ++pos_;
        return true;
      }
      ++pos_;
    }
    return fail("a document type declaration that never ends");
  }

  bool scanAttributes(bool& emptyElement) {
    std::vector<std::string> seen;
    for (;;) {
      const std::size_t before = pos_;
      skipSpace();
      if (atEnd()) return fail("a start tag that never ends");
      if (at("/>")) {
        pos_ += 2;
        emptyElement = true;
        return true;
      }
      if (s_[pos_] == '>') {
        ++pos_;
        emptyElement = false;
        return true;
      }
      if (pos_ == before) return fail("attributes that are not separated by blanks");
      std::string name;
      if (!scanName(name)) return false;
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
        return fail("the attribute \"" + name + "\" twice in one tag");
      }
      seen.push_back(name);
      skipSpace();
      if (atEnd() || s_[pos_] != '=') return fail("an attribute without a value");
      ++pos_;
      skipSpace();
      if (atEnd() || (s_[pos_] != '"' && s_[pos_] != '\''))
        return fail("an unquoted attribute value");
      const char quote = s_[pos_++];
      while (!atEnd() && s_[pos_] != quote) {
        if (s_[pos_] == '<') return fail("a \"<\" inside an attribute value");
        if (s_[pos_] == '&') {
          if (!scanReference()) return false;
        } else {
          ++pos_;
        }
      }
      if (atEnd()) return fail("an attribute value that never ends");
      ++pos_;
    }
  }

  // At "<" of a start tag.
  bool scanElement(XmlElement& element, int depth) {
    if (depth > deepestNesting) return fail("elements nested too deeply");
    element.begin = pos_++;
    if (!scanName(element.name)) return false;
    bool emptyElement = false;
    if (!scanAttributes(emptyElement)) return false;
    if (emptyElement) {
      element.end = element.contentBegin = element.contentEnd = pos_;
      return true;
    }
    element.contentBegin = pos_;
    for (;;) {
      if (atEnd()) return fail("the element \"" + element.name + "\" is never closed");
      if (at("</")) {
        element.contentEnd = pos_;
        pos_ += 2;
        std::string name;
        if (!scanName(name)) return false;
        if (name != element.name) {
          return fail("\"</" + name + ">\" closes the element \"" + element.name + "\"");
        }
        skipSpace();
        if (atEnd() || s_[pos_] != '>') return fail("a malformed end tag");
        element.end = ++pos_;
        return true;
      }
      if (at("<!--")) {
        if (!scanComment()) return false;
      } else if (at("<![CDATA[")) {
        if (!skipPast("]]>", "a CDATA section")) return false;
      } else if (at("<?")) {
        if (!scanProcessingInstruction(false)) return false;
      } else if (at("<")) {
        XmlElement child;
        if (!scanElement(child, depth + 1)) return false;
        element.children.push_back(std::move(child));
      } else if (s_[pos_] == '&') {
        if (!scanReference()) return false;
      } else if (at("]]>")) {
        return fail("\"]]>\" in text");
      } else {
        ++pos_;
      }
    }
  }

  // Comments, processing instructions and blanks around the root element.
  bool scanMisc() {
    for (;;) {
      skipSpace();
      if (at("<!--")) {
        if (!scanComment()) return false;
      } else if (at("<?")) {
        if (!scanProcessingInstruction(false)) return false;
      } else {
        return true;
      }
    }
  }

  bool scanDocument(XmlElement& root) {
    if (at("\xef\xbb\xbf")) pos_ += 3;
    if (at("<?xml") && pos_ + 5 < s_.size() && isSpace(s_[pos_ + 5])) {
      if (!scanProcessingInstruction(true)) return false;
    }
    if (!scanMisc()) return false;
    if (at("<!DOCTYPE")) {
      if (!scanDoctype() || !scanMisc()) return false;
    }
    if (atEnd() || s_[pos_] != '<' || at("<!")) return fail("the root element is missing");
    if (!scanElement(root, 0) || !scanMisc()) return false;
    if (!atEnd()) return fail("text after the root element");
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  bool hasInternalSubset_ = false;
  std::string problem_;
};

}  // namespace

XmlScan scanXml(std::string_view text) {
  return Scanner(text).scan();
}

std::string elementText(std::string_view text, const XmlElement& element) {
  std::string result;
  std::size_t pos = element.contentBegin;
  std::size_t nextChild = 0;
  while (pos < element.contentEnd) {
    if (nextChild < element.children.size() && pos == element.children[nextChild].begin) {
      pos = element.children[nextChild++].end;
    } else if (text.substr(pos, 4) == "<!--") {
      pos = text.find("-->", pos) + 3;
    } else if (text.substr(pos, 9) == "<![CDATA[") {
      const std::size_t close = text.find("]]>", pos);
      result += text.substr(pos + 9, close - pos - 9);
      pos = close + 3;
    } else if (text.substr(pos, 2) == "<?") {
      pos = text.find("?>", pos) + 2;
    } else if (text[pos] == '&') {
      const std::size_t semicolon = text.find(';', pos);
      const std::string_view name = text.substr(pos + 1, semicolon - pos - 1);
      result += resolveReference(name).value_or("&" + std::string(name) + ";");
      pos = semicolon + 1;
    } else {
      result += text[pos++];
    }
  }
  return result;
}

}  // namespace tonvale::install::filemanager
