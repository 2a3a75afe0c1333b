#include "runtime/re_template.h"

#include <algorithm>
#include <string>

#include "runtime/re_search.h"
#include "runtime/str_size_limit.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace ob::rt::re {
namespace {

using text::is_ascii_digit;
using text::is_ascii_letter;

// The control character of an escape letter, or 0 when the letter names none.
char control_character(char32_t letter) {
  switch (letter) {
    case 'a': return '\a';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
  }
}

Status append_bounded(std::string& out, std::string_view piece) {
  OB_CHECK(check_str_size(out.size(), piece.size(), 1));
  out += piece;
  return Ok{};
}

// The group's text; a number beyond the pattern's groups is an invalid reference. number is
// the reference's digits (no sign), so that a number of any length is refused, not wrapped.
Result<std::string_view> numbered_group(std::string_view number, const PyPattern& pattern,
                                        std::string_view subject, const Spans& spans) {
  const std::size_t first = std::min(number.find_first_not_of('0'), number.size() - 1);
  const std::string_view digits = number.substr(first);
  const std::string count = std::to_string(pattern.group_count);
  const bool in_range = digits.size() < count.size() || (digits.size() == count.size() && digits <= count);
  if (!in_range) return re_error("invalid group reference " + std::string(digits));
  return group_text(subject, spans[std::stoul(std::string(digits))]);
}

bool is_group_number(std::string_view name) {
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return is_ascii_digit(c); });
}

// The group of "\g<name>": a number (optionally after one "+") or one of the group names.
Result<std::string_view> named_group(std::string_view name, const PyPattern& pattern,
                                     std::string_view subject, const Spans& spans) {
  if (is_group_number(name)) return numbered_group(name.substr(name.front() == '+'), pattern, subject, spans);
  for (const GroupName& group : pattern.group_names)
    if (group.name == name) return group_text(subject, spans[static_cast<std::size_t>(group.number)]);
  return re_error("unknown group name '" + std::string(name) + "'");
}

}  // namespace

Status expand_template(std::string_view templ, const PyPattern& pattern, std::string_view subject,
                       const Spans& spans, std::string& out) {
  std::size_t i = 0;
  while (i < templ.size()) {
    // Plain text up to the next backslash is copied as one piece.
    const std::size_t backslash = std::min(templ.find('\\', i), templ.size());
    OB_CHECK(append_bounded(out, templ.substr(i, backslash - i)));
    if (backslash == templ.size()) break;
    const std::size_t at = backslash;
    i = backslash + 1;
    if (i == templ.size()) {
      OB_CHECK(append_bounded(out, "\\"));
      break;
    }
    const std::size_t escape_at = i;
    const char32_t c = text::next_code_point(templ, i);
    if (is_ascii_digit(c)) {
      if (i < templ.size() && is_ascii_digit(static_cast<unsigned char>(templ[i]))) ++i;
      OB_TRY(std::string_view group,
             numbered_group(templ.substr(escape_at, i - escape_at), pattern, subject, spans));
      OB_CHECK(append_bounded(out, group));
    } else if (c == 'g') {
      // The character after "g" stands for the "<"; a ">" there leaves no room for a name.
      if (i < templ.size() && templ[i] == '>') return re_error("missing <");
      if (i < templ.size()) text::next_code_point(templ, i);
      const std::size_t close = templ.find('>', i);
      if (close == std::string_view::npos) return re_error("missing >");
      OB_TRY(std::string_view group, named_group(templ.substr(i, close - i), pattern, subject, spans));
      OB_CHECK(append_bounded(out, group));
      i = close + 1;
    } else if (c == '\\') {
      OB_CHECK(append_bounded(out, "\\"));
    } else if (const char control = control_character(c); control != 0) {
      OB_CHECK(append_bounded(out, std::string_view(&control, 1)));
    } else if (is_ascii_letter(c)) {
      return re_error("bad escape \\" + std::string(1, static_cast<char>(c)));
    } else {
      OB_CHECK(append_bounded(out, templ.substr(at, i - at)));
    }
  }
  return Ok{};
}

}  // namespace ob::rt::re
