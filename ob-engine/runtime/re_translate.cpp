#include "runtime/re_translate.h"

#include <optional>

#include "runtime/re_engine.h"
#include "text/ascii.h"

namespace ob::rt {
namespace {

using text::is_ascii_digit_run;

// The body of a repetition count that starts with the "{" at open, as the engine writes it
// ("0" before a leading comma), or nothing when the brace is a literal.
std::optional<std::string> repetition_body(std::string_view pattern, std::size_t open) {
  const std::size_t close = pattern.find('}', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view body = pattern.substr(open + 1, close - open - 1);
  const std::size_t comma = body.find(',');
  if (comma == std::string_view::npos)
    return is_ascii_digit_run(body) ? std::optional<std::string>(body) : std::nullopt;
  const std::string_view low = body.substr(0, comma);
  const std::string_view high = body.substr(comma + 1);
  const bool low_ok = low.empty() || is_ascii_digit_run(low);
  const bool high_ok = high.empty() || is_ascii_digit_run(high);
  if (!low_ok || !high_ok || (low.empty() && high.empty())) return std::nullopt;
  return low.empty() ? "0" + std::string(body) : std::string(body);
}

// A backslash pair outside a class: "\Z" is the engine's "\z"; "\B" never matches in an empty
// text, as in Python, where the engine would match it there.
std::string escape_outside_class(char next) {
  if (next == 'Z') return "\\z";
  if (next == 'B') return "(?!\\A\\z)\\B";
  return std::string{'\\', next};
}

}  // namespace

// Every character that the rewriting looks at is ASCII, and no byte of a multi-byte UTF-8
// character is ASCII, so the pattern is walked byte by byte and other characters are copied
// whole as their bytes pass.
Result<std::string> re_translate(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size() + 16);
  bool in_class = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 == pattern.size()) return re::re_error("bad escape (end of pattern)");
      const char next = pattern[i + 1];
      out += in_class ? std::string{c, next} : escape_outside_class(next);
      i += 2;
      continue;
    }
    if (in_class) {
      if (c == '[') {
        out += "\\[";
      } else {
        out += c;
        in_class = c != ']';
      }
      ++i;
      continue;
    }
    switch (c) {
      case '$':
        out += "(?:\\z|(?=\\n\\z))";
        ++i;
        break;
      case '}':
        out += "\\}";
        ++i;
        break;
      case '[':
        out += '[';
        ++i;
        in_class = true;
        if (i < pattern.size() && pattern[i] == '^') out += pattern[i++];
        if (i < pattern.size() && pattern[i] == ']') {
          out += "\\]";
          ++i;
        }
        break;
      case '{': {
        const std::optional<std::string> body = repetition_body(pattern, i);
        if (body) {
          out += '{' + *body + '}';
          i = pattern.find('}', i) + 1;
        } else {
          out += "\\{";
          ++i;
        }
        break;
      }
      default: out += c; ++i;
    }
  }
  return out;
}

}  // namespace ob::rt
