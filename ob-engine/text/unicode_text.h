#pragma once
// Unicode character data over UTF-8 text, from ICU in the root locale: the White_Space,
// Alphabetic, Lowercase and Uppercase properties and the full case mappings.

#include <string>
#include <string_view>

namespace ob::text {

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);
// General categories Nd, Nl and No.
bool is_numeric(char32_t c);

// The ASCII character that a full-width form writes (U+FF01 to U+FF5E, the ideographic space
// U+3000 a blank), as an input method in full-width mode types them; any other character itself.
char32_t ascii_of_full_width(char32_t c);
// The text with its full-width forms written in ASCII ("０.５" gives "0.5").
std::string full_width_as_ascii(std::string_view text);

// The text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);
// The text without White_Space characters at its end.
std::string_view trim_white_space_end(std::string_view text);

// Full mappings: one character may become several ('ß' upper is "SS"). to_lower_full applies
// the final-sigma rule: a capital sigma that ends a word becomes 'ς'. ICU takes 32-bit lengths:
// callers bound the text (runtime/str_size_limit.h).
std::string to_upper_full(std::string_view text);
std::string to_lower_full(std::string_view text);

}  // namespace ob::text
