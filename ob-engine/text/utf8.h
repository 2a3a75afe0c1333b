#pragma once
// Walking UTF-8 text by code point. Texts inside the engine are valid UTF-8; text from outside
// may not be: each malformed sequence (its longest start that could begin a character) reads as
// one U+FFFD, and the character after it stays.

#include <cstddef>
#include <string>
#include <string_view>

namespace ob::text {

// Byte length of the UTF-8 sequence that starts with this lead byte.
inline std::size_t utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The code point at text[pos]; sets *length to its byte length (at least 1).
char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length);

// The code point that starts at byte i; i moves past it.
inline char32_t next_code_point(std::string_view text, std::size_t& i) {
  std::size_t length = 0;
  char32_t c = decode_code_point(text, i, &length);
  i += length;
  return c;
}

void append_utf8(std::string& out, char32_t c);
inline std::string encode_utf8(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

// Calls f(code point, byte position, byte length) for each code point in order.
template <class F>
void for_each_code_point(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = next_code_point(text, i);
    f(c, at, i - at);
  }
}

// Calls f with the bytes of each code point, in order.
template <class F>
void for_each_code_point_text(std::string_view text, F&& f) {
  for_each_code_point(text,
                      [&](char32_t, std::size_t at, std::size_t length) { f(text.substr(at, length)); });
}

// The text with each malformed sequence replaced by U+FFFD: what a display shows for it, given
// to a display that would otherwise take the next character into it.
std::string valid_utf8(std::string_view text);

// The number of code points.
inline std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Where a byte offset falls in a text, as an editor counts: lines and columns from 1, columns
// in code points.
struct LineColumn {
  std::size_t line = 1;
  std::size_t column = 1;
};
LineColumn line_column_at(std::string_view text, std::size_t offset);

// The byte position of character number k (the text's size when k is past its end).
std::size_t byte_offset_of_char(std::string_view text, std::size_t k);

// How a message quotes a value of any length: its first `max_chars` characters, and "…" when
// the value was longer, so that a 15 MB value never comes back as a 15 MB message. A malformed
// byte sequence counts as the one character that quoting shows for it.
inline constexpr std::size_t kEchoChars = 60;
std::string echo(std::string_view text, std::size_t max_chars = kEchoChars);

}  // namespace ob::text
