#include "ask/value_words.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/word_tables.h"
#include "core/unit_words.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// Words that scale the number before them.
constexpr std::array<std::string_view, 14> kMultipliers = {
    "hundred",  "hundreds", "thousand", "thousands", "million", "millions", "billion",
    "billions", "trillion", "lakh",     "crore",     "dozen",   "squared",  "cubed"};

// Words after a number that make it a bound or an estimate.
constexpr std::array<std::string_view, 8> kQualifiersAfter = {"approximately", "approx", "roughly", "maximum",
                                                              "minimum",       "tops",   "ish",     "plus"};

// The word after "or" that makes "10 or more" a bound.
constexpr std::array<std::string_view, 12> kBoundsAfterOr = {"more",  "less",    "so",     "above",
                                                             "below", "greater", "higher", "lower",
                                                             "fewer", "smaller", "larger", "bigger"};

// Words right before a number that make it a bound or an estimate.
constexpr std::array<std::string_view, 15> kQualifiersBefore = {
    "about", "around", "approximately", "approx",    "roughly", "nearly",  "almost", "circa",
    "above", "below",  "upto",          "exceeding", "between", "maximum", "minimum"};

// Words right before a number, or before "of" and the number, that do arithmetic on it ("minus
// 2", "half of 0.8", "twice 2", "the inverse of 4").
constexpr std::array<std::string_view, 16> kOperationsBefore = {
    "minus", "negative", "half",       "twice", "double", "triple", "thrice", "quarter",
    "third", "inverse",  "reciprocal", "sqrt",  "root",   "log",    "ln",     "exp"};

// Marks right before a number that make it a bound or an estimate ("~5", "< 10", "≈ 3").
constexpr std::array<std::string_view, 6> kQualifierMarks = {"~", "<", ">", "\u2248", "\u00B1", "\u2272"};

// Marks that may follow a value: they end it, they do not change it.
constexpr std::array<std::string_view, 9> kValueEnds = {",", ".", ";", ":", "?", "!", "=", "(", "^"};

bool word_at(std::span<const Token> tokens, std::size_t i, std::string_view word) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == word;
}

bool is_number(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Number;
}

// A closing bracket that closes no bracket opened before it in the question.
bool closes_nothing(std::span<const Token> tokens, std::size_t i) {
  const std::string& close = tokens[i].text;
  if (close == "]" || close == "}") return true;
  if (close != ")") return false;
  std::ptrdiff_t depth = 0;
  for (std::size_t k = 0; k < i; ++k) depth += (tokens[k].text == "(") - (tokens[k].text == ")");
  return depth <= 0;
}

}  // namespace

std::optional<SpelledUnit> spelled_unit_after(std::span<const Token> tokens, std::size_t last) {
  const std::size_t at = last + 1;
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Word) return std::nullopt;
  // "2 per second" is a rate, one over the unit; "per cent" is a fraction mark.
  if (tokens[at].lower == "per" && at + 1 < tokens.size() && tokens[at + 1].kind == TokenKind::Word)
    if (const std::optional<std::string_view> per = core::unit_symbol_of_word(tokens[at + 1].lower))
      return SpelledUnit{"1/" + std::string(*per), 2};
  const std::optional<std::string_view> unit = core::unit_symbol_of_word(tokens[at].lower);
  if (!unit) return std::nullopt;
  SpelledUnit spelled{std::string(*unit), 1};
  // "radians per second", "metres per second"
  if (word_at(tokens, at + 1, "per") && at + 2 < tokens.size() && tokens[at + 2].kind == TokenKind::Word)
    if (const std::optional<std::string_view> per = core::unit_symbol_of_word(tokens[at + 2].lower)) {
      spelled.symbol += "/" + std::string(*per);
      spelled.span = 3;
    }
  return spelled;
}

std::optional<FractionMark> fraction_mark_after(std::span<const Token> tokens, std::size_t last) {
  const std::size_t at = last + 1;
  if (at >= tokens.size()) return std::nullopt;
  if (word_at(tokens, at, "per") && word_at(tokens, at + 1, "cent")) return FractionMark{"per cent", 2};
  const Token& token = tokens[at];
  if (token.kind == TokenKind::Number || token.kind == TokenKind::Group) return std::nullopt;
  if (!core::fraction_mark_parts(token.text)) return std::nullopt;
  return FractionMark{token.text, 1};
}

std::optional<std::size_t> changing_words_after(std::span<const Token> tokens, std::size_t end) {
  if (end >= tokens.size()) return std::nullopt;
  const Token& token = tokens[end];
  if (token.kind == TokenKind::Symbol) {
    if (closes_nothing(tokens, end)) return end + 1;
    if (token.text == "\u00B1" || token.text == "~") return end + 1;
    // A mark written against the value that no number reading takes ("0.5\uFFFD", "5#").
    if (!token.space_before && !in_table(kValueEnds, token.text) && token.text != ")" && token.text != "'" &&
        token.text != "\"")
      return end + 1;
    return std::nullopt;
  }
  if (token.kind != TokenKind::Word) return std::nullopt;
  if (in_table(kMultipliers, token.lower) || in_table(kQualifiersAfter, token.lower)) return end + 1;
  if (token.lower == "or" && end + 1 < tokens.size() &&
      (is_number(tokens, end + 1) ||
       (tokens[end + 1].kind == TokenKind::Word && in_table(kBoundsAfterOr, tokens[end + 1].lower))))
    return end + 2;
  if (token.lower == "to" && is_number(tokens, end + 1)) return end + 2;  // a range, "10 to 20"
  // A rate of something no unit reading takes ("2 per sample", "100 samples per second"): the
  // value is not the bare number.
  if (token.lower == "per" && !word_at(tokens, end + 1, "cent") && !spelled_unit_after(tokens, end - 1))
    return std::min(end + 2, tokens.size());
  if (word_at(tokens, end + 1, "per") && !core::unit_symbol_of_word(token.lower) &&
      !word_at(tokens, end + 2, "cent"))
    return std::min(end + 3, tokens.size());
  if (token.lower == "at" && (word_at(tokens, end + 1, "most") || word_at(tokens, end + 1, "least")))
    return end + 2;
  return std::nullopt;
}

std::optional<std::size_t> qualifier_before(std::span<const Token> tokens, std::size_t start) {
  if (start == 0) return std::nullopt;
  std::size_t p = start - 1;
  const Token& before = tokens[p];
  if (before.kind == TokenKind::Symbol) {
    // "<=", ">=" and "!=" arrive as two marks.
    if (before.text == "=" && p > 0 && !before.space_before &&
        (tokens[p - 1].text == "<" || tokens[p - 1].text == ">" || tokens[p - 1].text == "!"))
      return p - 1;
    if (in_table(kQualifierMarks, before.text)) return p;
    return std::nullopt;
  }
  if (before.kind != TokenKind::Word) return std::nullopt;
  if (in_table(kQualifiersBefore, before.lower) || in_table(kOperationsBefore, before.lower)) return p;
  if (before.lower == "of" && p > 0 && tokens[p - 1].kind == TokenKind::Word &&
      in_table(kOperationsBefore, tokens[p - 1].lower))
    return p - 1;
  // "less than", "more than", "greater than", ... and "no more than"
  if (before.lower == "than" && p > 0 && tokens[p - 1].kind == TokenKind::Word) {
    --p;
    if (p > 0 && (word_at(tokens, p - 1, "no") || word_at(tokens, p - 1, "not"))) --p;
    return p;
  }
  if ((before.lower == "least" || before.lower == "most") && word_at(tokens, p - 1, "at")) return p - 1;
  if (before.lower == "to" && word_at(tokens, p - 1, "up")) return p - 1;
  return std::nullopt;
}

bool opens_a_negated_comparison(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 8> kComparatives = {"more",   "less",    "greater", "fewer",
                                                                    "larger", "smaller", "higher",  "lower"};
  return (word_at(tokens, i, "no") || word_at(tokens, i, "not")) && i + 2 < tokens.size() &&
         in_table(kComparatives, tokens[i + 1].lower) && word_at(tokens, i + 2, "than");
}

bool opens_an_upper_bound(std::span<const Token> tokens, std::size_t k) {
  if (word_at(tokens, k, "at")) return word_at(tokens, k + 1, "most");
  if (word_at(tokens, k, "up")) return word_at(tokens, k + 1, "to");
  return opens_a_negated_comparison(tokens, k) &&
         (word_at(tokens, k + 1, "more") || word_at(tokens, k + 1, "greater"));
}

std::string written_text(std::span<const Token> tokens, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to && k < tokens.size(); ++k) {
    if (k > from && tokens[k].space_before) text += ' ';
    text += tokens[k].text;
  }
  return text;
}

}  // namespace ob::ask
