/*
 * Classifies characters, folds full-width forms to ASCII, trims white space and maps case over
 * UTF-8 text. Property queries go to ICU one code point at a time, while the case mappings convert
 * the whole text to UTF-16 and back. The trimming functions return views into the caller's text,
 * which has to outlive them; the others return new strings.
 */
#include "text/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

#include "text/utf8.h"

namespace ob::text {

bool is_white_space(char32_t c) {
  // ASCII's white space (tab to carriage return, and the space) without a call into ICU: inputs
  // are read character by character.
  if (c < 0x80) return c == U' ' || (c >= U'\t' && c <= U'\r');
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
bool is_numeric(char32_t c) {
  const std::int8_t category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

char32_t ascii_of_full_width(char32_t c) {
  constexpr char32_t kFirst = U'\uFF01';  // the full-width "!"
  constexpr char32_t kLast = U'\uFF5E';   // the full-width "~"
  if (c == U'\u3000') return U' ';
  // Both ranges run in the same order, so one offset serves: U+FF10 is 15 past kFirst, and 15 past
  // "!" is "0".
  if (c >= kFirst && c <= kLast) return c - kFirst + U'!';
  return c;
}

std::string full_width_as_ascii(std::string_view text) {
  std::string ascii;
  // Enough for the whole result, as a replaced form shrinks from three bytes to one and the rest
  // keeps its length.
  ascii.reserve(text.size());
  for_each_code_point(text, [&](char32_t c, std::size_t at, std::size_t length) {
    const char32_t written = ascii_of_full_width(c);
    // Unchanged characters are copied as their original bytes, so a malformed sequence, which
    // decodes to U+FFFD, passes through as it was.
    if (written == c) {
      ascii.append(text.substr(at, length));
    } else {
      append_utf8(ascii, written);
    }
  });
  return ascii;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t n = 0;
    if (!is_white_space(decode_code_point(text, begin, &n))) break;
    begin += n;
  }
  return trim_white_space_end(text.substr(begin));
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = 0;
  // Scans forward, since code points are decoded from their lead byte. end stays just past the
  // last character that is not white: for "a b " it goes to 1, then 3, and the last blank leaves
  // it there. Text that is all white gives an empty view.
  for (std::size_t pos = 0; pos < text.size();) {
    const bool white = is_white_space(next_code_point(text, pos));
    if (!white) end = pos;
  }
  return text.substr(0, end);
}

namespace {

// ICU's root locale: no language-specific rules (no Turkish dotless i), final sigma applies.
template <class Map>
std::string map_case(std::string_view text, Map map) {
  icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string out;
  // The map changes units in place and returns a reference to it, so units must stay alive until
  // the conversion is done.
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

}  // namespace ob::text
