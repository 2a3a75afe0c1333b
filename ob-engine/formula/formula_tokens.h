#pragma once
// The second stage of the formula reader: a Python-style tokenizer over the normalised text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ob::formula {

enum class TokenKind : std::uint8_t { Number, Name, String, Op, End };

struct FormulaToken {
  TokenKind kind = TokenKind::End;
  // The literal as written (Number), the identifier (Name) or the operator (Op); empty for a
  // string (its content is dropped) and for the end.
  std::string text;

  bool operator==(const FormulaToken&) const = default;
};

// The tokens of the text, ending with exactly one End token; nothing when the text is not a
// single Python expression line (an unknown character, an unclosed string or bracket, a
// second line that is not blank or a comment).
std::optional<std::vector<FormulaToken>> tokenize_formula(std::string_view text);

}  // namespace ob::formula
