#pragma once
// ASCII character classes. Python's syntax and the pack's texts name exactly these ranges,
// whatever the locale; a byte above 0x7F (a negative char widened) is in none of them.

namespace ob::text {

constexpr bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace ob::text
