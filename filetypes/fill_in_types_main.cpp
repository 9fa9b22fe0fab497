// Writes a copy of a template with the table of convertible types filled in:
// "@MIME_TYPES@" becomes the MIME types, each followed by ";" (the form of a
// desktop entry's MimeType key). The packaged desktop entry is made so.
// Usage: tonvale-fill-in-types TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "filetypes/convertible_types.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tonvale-fill-in-types TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in.is_open()) {
    std::cerr << "tonvale-fill-in-types: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string mimeTypes;
  for (const std::string& type : tonvale::convertibleMimeTypes()) mimeTypes += type + ";";
  const std::string placeholder = "@MIME_TYPES@";
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + mimeTypes.size()))
    text.replace(at, placeholder.size(), mimeTypes);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    std::cerr << "tonvale-fill-in-types: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
