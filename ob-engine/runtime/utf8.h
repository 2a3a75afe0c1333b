#pragma once
// Walking UTF-8 text by code point. Runtime texts are always valid UTF-8.

#include <cstddef>
#include <string_view>

namespace ob::rt {

// Byte length of the UTF-8 sequence that starts with this lead byte.
inline std::size_t utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Calls f with the bytes of each code point, in order.
template <class F>
void for_each_code_point_text(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = utf8_sequence_length(static_cast<unsigned char>(text[i]));
    if (i + n > text.size()) n = text.size() - i;
    f(text.substr(i, n));
    i += n;
  }
}

// The number of code points.
inline std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace ob::rt
