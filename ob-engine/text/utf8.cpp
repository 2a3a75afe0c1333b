#include "text/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace ob::text {

char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length) {
  // The decoder checks every continuation byte: a lead byte whose sequence breaks off is one
  // U+FFFD, and the character that broke it off is read next, not swallowed.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto end = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  auto at = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  U8_NEXT(bytes, at, end, c);
  *length = static_cast<std::size_t>(at) - pos;
  return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_code_point(text, [&](char32_t c, std::size_t at, std::size_t length) {
    if (c == U'\uFFFD') {
      append_utf8(out, c);
    } else {
      out += text.substr(at, length);
    }
  });
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  auto continuation = [&](int shift) { out += static_cast<char>(0x80 | ((c >> shift) & 0x3F)); };
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    continuation(0);
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    continuation(6);
    continuation(0);
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    continuation(12);
    continuation(6);
    continuation(0);
  }
}

std::size_t byte_offset_of_char(std::string_view text, std::size_t k) {
  std::size_t i = 0;
  for (; k > 0 && i < text.size(); --k) next_code_point(text, i);
  return i;
}

std::string echo(std::string_view text, std::size_t max_chars) {
  // Characters counted as a quoted text shows them: a malformed sequence is one character, one
  // U+FFFD, however its lead byte reads. No character is longer than 4 bytes, so the cut lies
  // within the first 4 * max_chars.
  const std::string_view head = text.substr(0, std::min(text.size(), 4 * max_chars + 4));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.data());
  const auto length = static_cast<std::int32_t>(head.size());
  std::int32_t end = 0;
  for (std::size_t chars = 0; chars < max_chars && end < length; ++chars) U8_FWD_1(bytes, end, length);
  if (static_cast<std::size_t>(end) >= text.size()) return std::string(text);
  return std::string(text.substr(0, static_cast<std::size_t>(end))) + "\u2026";
}

LineColumn line_column_at(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  const std::string_view last_line = before.substr(before.find_last_of('\n') + 1);  // npos + 1 is 0
  return {1 + static_cast<std::size_t>(std::ranges::count(before, '\n')), 1 + code_point_count(last_line)};
}

}  // namespace ob::text
