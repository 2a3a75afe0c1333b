#include "ask/written_braces.h"

#include <cctype>

namespace ob::ask {
namespace {

bool list_character(char c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == ',' || c == ';' || c == '.' || c == '+' ||
         c == '-' || c == 'e' || c == 'E' || c == '[' || c == ']' || c == '{' || c == '}';
}

// One past the brace that closes the one at `open` when everything between is a list's;
// `open` itself otherwise.
std::size_t list_braces_end(std::string_view text, std::size_t open) {
  std::size_t depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (!list_character(text[i])) return open;
    depth += text[i] == '{';
    if (text[i] == '}' && --depth == 0) return i + 1;
  }
  return open;
}

// The brace at `open` holds the argument of a LaTeX command ("\frac{10}" whose second argument is
// missing): no list.
bool opens_command_argument(std::string_view text, std::size_t open) {
  std::size_t start = open;
  while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) --start;
  return start < open && start > 0 && text[start - 1] == '\\';
}

}  // namespace

std::string braces_as_brackets(std::string_view question) {
  std::string out(question);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != '{' || opens_command_argument(out, i)) continue;
    const std::size_t end = list_braces_end(out, i);
    for (std::size_t k = i; k < end; ++k) {
      if (out[k] == '{') out[k] = '[';
      if (out[k] == '}') out[k] = ']';
    }
    if (end > i) i = end - 1;
  }
  return out;
}

}  // namespace ob::ask
