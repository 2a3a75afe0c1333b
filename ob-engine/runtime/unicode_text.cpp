/*
 * Steps through UTF-8 by hand and leaves character properties and case mappings to ICU. The
 * decoding functions move from lead byte to lead byte, so a byte position passed in must be the
 * start of a character. The property tests take one decoded code point, while the case mappings
 * convert a whole text to UTF-16 and back.
 */
#include "runtime/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "runtime/utf8.h"

namespace ob::rt {

char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = utf8_sequence_length(lead);
  // Indexed by sequence length, the mask strips the length marker from the lead byte. For C3 A9,
  // 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = lead & kLeadMask[length];
  for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  // Moves by the full length even if the text ends early, so i can pass text.size() and loops must
  // test with <.
  i += length;
  return c;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t byte_offset_of_char(std::string_view text, std::size_t k) {
  std::size_t i = 0;
  // Walks from the start, so the cost grows with k. For "aé", k = 2 gives 1 + 2 = 3, and so does a
  // larger k.
  for (; k > 0 && i < text.size(); --k) i += utf8_sequence_length(static_cast<unsigned char>(text[i]));
  return std::min(i, text.size());
}

bool is_white_space(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}
bool is_alphabetic(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}
bool is_lowercase(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}
bool is_uppercase(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

namespace {

// ICU's root locale: no language-specific rules (no Turkish dotless i), final sigma applies.
template <class Map>
std::string map_case(std::string_view text, Map map) {
  // ICU takes a 32-bit length, so the text's size must fit in one.
  icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string out;
  map(units).toUTF8String(out);
  return out;
}

}  // namespace

std::string to_upper_full(std::string_view text) {
  return map_case(
      text, [](icu::UnicodeString& s) -> icu::UnicodeString& { return s.toUpper(icu::Locale::getRoot()); });
}

std::string to_lower_full(std::string_view text) {
  return map_case(
      text, [](icu::UnicodeString& s) -> icu::UnicodeString& { return s.toLower(icu::Locale::getRoot()); });
}

}  // namespace ob::rt
