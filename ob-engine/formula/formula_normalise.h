#pragma once
// The first stage of the formula reader: the text an engineer types ('2x^2 + 3(t+1)',
// 'x² − 4·x', 'sin^2(t)') rewritten into Python expression syntax.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ob::formula {

inline constexpr std::size_t kMaxFormulaChars = 300;
// Why normalise_formula_text gives nothing: an empty text or one over kMaxFormulaChars.
inline constexpr std::string_view kMissingOrTooLong = "the expression is missing or too long";

// The normalised text, or nothing for a text that is empty once trimmed or too long.
std::optional<std::string> normalise_formula_text(std::string_view text);

// Python's re.sub(pattern, replacement, text) through the runtime's re module; the text
// unchanged when the substitution fails. The pattern is one of the reader's constants.
std::string pattern_rewrite(std::string_view pattern, std::string_view replacement, std::string_view text);

}  // namespace ob::formula
