#pragma once
// One code point between its scalar value and its UTF-8 bytes.

#include <string>
#include <string_view>

namespace ob::rt {

// The scalar value of the bytes of exactly one UTF-8 sequence.
char32_t utf8_decode_one(std::string_view bytes);
// The UTF-8 bytes of a Unicode scalar value.
std::string utf8_encode_one(char32_t code_point);

}  // namespace ob::rt
