#include "text/unicode_text.h"

#include <unicode/uchar.h>

namespace ob::text {

char32_t decode_code_point(std::string_view text, std::size_t pos, std::size_t* length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (pos + n > text.size() || (n > 1 && lead < 0xC0)) n = 1;
  *length = n;
  if (n == 1) return lead;
  char32_t c = lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (byte(pos + i) & 0x3F);
  return c;
}

bool is_white_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t n = 0;
    if (!is_white_space(decode_code_point(text, begin, &n))) break;
    begin += n;
  }
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < text.size();) {
    std::size_t n = 0;
    bool white = is_white_space(decode_code_point(text, pos, &n));
    pos += n;
    if (!white) end = pos;
  }
  return text.substr(begin, end - begin);
}

}  // namespace ob::text
