/*
 * Rewrites braced superscripts and subscripts for reading, in one pass that calls itself for the
 * inside of each group.
 */
#include "app/plain_text.h"

#include "text/utf8.h"

namespace ob::desktop {
namespace {

// The position of the brace that closes the group opened at `open`, or npos.
std::size_t group_end(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == '{') ++depth;
    if (text[at] == '}' && --depth == 0) return at;
  }
  return std::string_view::npos;
}

// Counts code points, not bytes, so a single Greek letter goes without parentheses too.
bool one_character(std::string_view text) {
  std::size_t at = 0;
  if (text.empty()) return false;
  text::next_code_point(text, at);
  return at == text.size();
}

}  // namespace

std::string plain_text(std::string_view text) {
  std::string plain;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    const bool script = (c == '^' || c == '_') && at + 1 < text.size() && text[at + 1] == '{';
    const std::size_t end = script ? group_end(text, at + 1) : std::string_view::npos;
    // Only the current character is copied, so groups after an unclosed one are still found.
    if (end == std::string_view::npos) {
      plain += c;
      ++at;
      continue;
    }
    // Inner groups are rewritten first: "x^{a_{10}}" gives "x^(a_(10))".
    const std::string group = plain_text(text.substr(at + 2, end - at - 2));
    plain += c;
    plain += one_character(group) ? group : "(" + group + ")";
    at = end + 1;
  }
  return plain;
}

}  // namespace ob::desktop
