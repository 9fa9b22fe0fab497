#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvale::install::filemanager {

// One element of a scanned document, by byte offsets into the text, so that
// an edit can cut or insert exactly there and leave every other byte alone.
struct XmlElement {
  std::string name;
  std::size_t begin = 0;         // at its "<"
  std::size_t end = 0;           // one past its last ">"
  std::size_t contentBegin = 0;  // one past the start tag (== end for <name/>)
  std::size_t contentEnd = 0;    // at the end tag's "<" (== end for <name/>)
  std::vector<XmlElement> children;
};

struct XmlScan {
  std::optional<XmlElement> root;  // empty when the text is not well-formed
  std::string problem;             // why not, in words
  std::size_t problemLine = 0;     // 1-based
};

// Checks that the text is a well-formed XML document (one root element;
// matched tags; quoted, unique attributes; valid references, comments,
// processing instructions, CDATA sections and document type declaration) and
// gives its element tree. Validity against a DTD is not checked.
[[nodiscard]] XmlScan scanXml(std::string_view text);

// The element's own character data, references resolved, CDATA kept, child
// elements, comments and processing instructions left out.
[[nodiscard]] std::string elementText(std::string_view text, const XmlElement& element);

}  // namespace tonvale::install::filemanager
