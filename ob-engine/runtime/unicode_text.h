#pragma once
// Code points of UTF-8 text and the Unicode character data the str methods use: the
// White_Space, Alphabetic, Lowercase and Uppercase properties and the full case mappings
// (from ICU, root locale).

#include <cstddef>
#include <string>
#include <string_view>

namespace ob::rt {

// The code point that starts at byte i of valid UTF-8 text; i moves past it.
char32_t next_code_point(std::string_view text, std::size_t& i);
void append_utf8(std::string& out, char32_t c);

// Calls f(code point, byte position, byte length) for each code point in order.
template <class F>
void for_each_code_point(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = next_code_point(text, i);
    f(c, at, i - at);
  }
}

// The byte position of character number k (the text's size when k is past its end).
std::size_t byte_offset_of_char(std::string_view text, std::size_t k);

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);

// Full mappings of a text of at most kMaxStrBytes bytes (str_size_limit.h): one character
// may become several ('ß' upper is "SS"). to_lower_full applies the final-sigma rule: a
// capital sigma that ends a word becomes 'ς'.
std::string to_upper_full(std::string_view text);
std::string to_lower_full(std::string_view text);

}  // namespace ob::rt
