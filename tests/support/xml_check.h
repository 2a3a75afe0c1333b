// A small well-formedness check of an XML document as the figures write it: one root element,
// balanced and properly nested tags, quoted attributes without "<", and only the five
// predefined entities or numeric character references in text and attribute values.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace ob::test {

// The first fault found, or the empty text for a well-formed document.
inline std::string xml_fault(std::string_view doc) {
  // Names of the elements opened but not yet closed, innermost last. A closing tag has to match
  // the last entry, so closing an outer element before its inner one is reported.
  std::vector<std::string> open;
  bool root_seen = false;
  std::size_t i = 0;
  auto name_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
  };
  // Takes everything up to the next semicolon as the name, so a stray ampersand yields a long text
  // that matches nothing. Numeric references are decimal: the name #65 passes, while #x41 fails at
  // its x.
  auto entity_ok = [&](std::size_t at) {  // doc[at] == '&'
    const std::size_t end = doc.find(';', at);
    if (end == std::string_view::npos) return false;
    const std::string_view name = doc.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return true;
    if (name.size() >= 2 && name[0] == '#')
      return name.find_first_not_of("0123456789", 1) == std::string_view::npos;
    return false;
  };
  while (i < doc.size()) {
    const char c = doc[i];
    if (c == '&') {
      if (!entity_ok(i)) return "bad entity at " + std::to_string(i);
      // Steps over the ampersand alone. The rest of the entity is then read as plain text, so an
      // entity outside the root is still refused at its next character.
      ++i;
      continue;
    }
    if (c != '<') {
      if (open.empty() && !std::isspace(static_cast<unsigned char>(c)))
        return "text outside the root at " + std::to_string(i);
      ++i;
      continue;
    }
    const bool closing = i + 1 < doc.size() && doc[i + 1] == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const std::size_t name_start = j;
    while (j < doc.size() && name_char(doc[j])) ++j;
    const std::string name(doc.substr(name_start, j - name_start));
    // Declarations, comments and CDATA sections also end here, because ? and ! are not name
    // characters.
    if (name.empty()) return "tag without a name at " + std::to_string(i);
    if (closing) {
      if (j >= doc.size() || doc[j] != '>') return "bad closing tag at " + std::to_string(i);
      if (open.empty() || open.back() != name) return "unbalanced </" + name + "> at " + std::to_string(i);
      open.pop_back();
      i = j + 1;
      continue;
    }
    // A self-closing root leaves the stack empty too, so the flag is needed to tell a second root
    // from the first.
    if (open.empty() && root_seen) return "second root element at " + std::to_string(i);
    std::vector<std::string> attributes;
    while (true) {
      while (j < doc.size() && std::isspace(static_cast<unsigned char>(doc[j]))) ++j;
      if (j >= doc.size()) return "unterminated tag <" + name + ">";
      // Leaves j on the closing bracket or on the slash before it, which the code after the loop
      // relies on. A lone slash falls through and fails as an empty attribute name.
      if (doc[j] == '>' || (doc[j] == '/' && j + 1 < doc.size() && doc[j + 1] == '>')) break;
      const std::size_t attribute_start = j;
      while (j < doc.size() && name_char(doc[j])) ++j;
      const std::string attribute(doc.substr(attribute_start, j - attribute_start));
      if (attribute.empty() || j + 1 >= doc.size() || doc[j] != '=' || doc[j + 1] != '"') {
        return "bad attribute in <" + name + "> at " + std::to_string(j);
      }
      for (const std::string& seen : attributes) {
        if (seen == attribute) return "repeated attribute " + attribute;
      }
      attributes.push_back(attribute);
      const std::size_t value_end = doc.find('"', j + 2);
      if (value_end == std::string_view::npos) return "unterminated attribute value";
      // An entity without a semicolon inside the value may find one beyond the closing quote, but
      // its name then contains the quote and is refused.
      for (std::size_t k = j + 2; k < value_end; ++k) {
        if (doc[k] == '<') return "\"<\" in an attribute value at " + std::to_string(k);
        if (doc[k] == '&' && !entity_ok(k)) return "bad entity in an attribute at " + std::to_string(k);
      }
      j = value_end + 1;
      if (j < doc.size() && !std::isspace(static_cast<unsigned char>(doc[j])) && doc[j] != '>' &&
          doc[j] != '/') {
        return "no blank between attributes at " + std::to_string(j);
      }
    }
    root_seen = true;
    // A self-closing element is never pushed, since no closing tag will come to pop it.
    if (doc[j] == '/') {
      i = j + 2;
    } else {
      open.push_back(name);
      i = j + 1;
    }
  }
  if (!open.empty()) return "unclosed <" + open.back() + ">";
  if (!root_seen) return "no root element";
  return {};
}

}  // namespace ob::test
