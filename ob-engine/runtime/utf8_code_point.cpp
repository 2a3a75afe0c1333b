/*
 * Converts between one UTF-8 sequence and its code point, with the decoder taking the length from
 * the size of the view.
 */
#include "runtime/utf8_code_point.h"

namespace ob::rt {

// The view must hold exactly one whole sequence and not be empty, since bytes[0] is read
// unchecked.
char32_t utf8_decode_one(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return lead;
  // The lead byte keeps 7 - n payload bits for an n-byte sequence.
  char32_t code_point = lead & (0xFF >> (bytes.size() + 1));
  // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  return code_point;
}

std::string utf8_encode_one(char32_t code_point) {
  std::string out;
  // Appends straight to out, so calls must run from the highest shift down to 0.
  auto continuation = [&](int shift) { out += static_cast<char>(0x80 | ((code_point >> shift) & 0x3F)); };
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    continuation(0);
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    continuation(6);
    continuation(0);
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    continuation(12);
    continuation(6);
    continuation(0);
  }
  return out;
}

}  // namespace ob::rt
