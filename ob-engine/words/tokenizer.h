#pragma once
// Queries, questions and documented example questions as tokens: words, numbers, bracketed
// groups and single symbols. Bounded: 2000 characters read, 400 tokens made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ob::words {

inline constexpr std::size_t kMaxTokenizedChars = 2000;
inline constexpr std::size_t kMaxTokens = 400;

enum class TokenKind : std::uint8_t { Word = 0, Number = 1, Group = 2, Symbol = 3 };

struct Token {
  std::string lower;  // full lower case; a parenthesised number list keeps its exact text
  std::string text;   // as written after character normalisation (a number list rewritten)
  double value;       // a Number's value, NaN otherwise
  bool space_before;  // at the start of the text or after white space
  TokenKind kind;
};

// Never fails; any UTF-8 text (malformed sequences are read as far as they go).
std::vector<Token> tokenize_text(std::string_view text);

}  // namespace ob::words
