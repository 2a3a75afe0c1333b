#pragma once
// Unicode helpers over UTF-8 text shared by the engine's readers.

#include <cstddef>
#include <string_view>

namespace ob::text {

// Decodes the code point at text[pos]; sets *length to its byte length (at least 1).
char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length);
// The Unicode White_Space property.
bool is_white_space(char32_t c);
// The text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace ob::text
