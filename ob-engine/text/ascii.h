#pragma once
// ASCII character classes and case. Python's syntax and the pack's texts name exactly these
// ranges, whatever the locale; a byte above 0x7F (a negative char widened) is in none of them.

#include <algorithm>
#include <string_view>

namespace ob::text {

constexpr bool is_ascii_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
constexpr bool is_ascii_digit(char32_t c) {
  return c >= U'0' && c <= U'9';
}
// Whether the text is one or more ASCII digits.
constexpr bool is_ascii_digit_run(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return is_ascii_digit(c); });
}

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `text` reads as `lower` (written in lower case) when its ASCII capitals are lowered.
constexpr bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  return std::ranges::equal(text, lower, [](char a, char b) { return ascii_lower(a) == b; });
}

}  // namespace ob::text
