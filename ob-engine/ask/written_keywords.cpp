#include "ask/written_keywords.h"

#include <algorithm>
#include <string>

#include "ask/pack_text_words.h"
#include "ask/symbol_spelling.h"
#include "ask/text_memo.h"
#include "text/unicode_text.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool same_token(const Token& written, const Token& keyword) {
  if (written.kind != keyword.kind) return false;
  if (written.lower == keyword.lower) return true;
  return written.kind == TokenKind::Word &&
         words::normalise_word(written.lower) == words::normalise_word(keyword.lower);
}

// A percentage written inside a name qualifies it ("exact 2% settling time" and "true 2 percent
// settling time" are the exact settling time within a 2 % band): the name reads on past it.
std::size_t after_percentage(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 < tokens.size() && tokens[i].kind == TokenKind::Number &&
      (tokens[i + 1].text == "%" || tokens[i + 1].lower == "percent"))
    return i + 2;
  return i;
}

// One past the word joined by hyphens ("second-order") written from `i` with blanks for its hyphens
// ("second order"), or 0.
std::size_t pieces_end(std::span<const Token> tokens, std::size_t i, const Token& joined) {
  if (joined.kind != TokenKind::Word || joined.lower.find('-') == std::string::npos) return 0;
  for (std::size_t from = 0;; ++i) {
    const std::size_t hyphen = joined.lower.find('-', from);
    const std::string piece = joined.lower.substr(from, hyphen - from);
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word ||
        words::normalise_word(tokens[i].lower) != words::normalise_word(piece))
      return 0;
    if (hyphen == std::string::npos) return i + 1;
    from = hyphen + 1;
  }
}

// One past the keyword written from `at`, or 0. A word joined by hyphens may be written with
// blanks for them.
std::size_t written_end(std::span<const Token> tokens, std::size_t at, const std::vector<Token>& keyword) {
  std::size_t i = at;
  for (std::size_t k = 0; k < keyword.size(); ++k) {
    if (k > 0 && keyword[k].kind == TokenKind::Word) i = after_percentage(tokens, i);
    if (i < tokens.size() && same_token(tokens[i], keyword[k])) {
      ++i;
    } else if (const std::size_t end = pieces_end(tokens, i, keyword[k]); end != 0) {
      i = end;
    } else {
      return 0;
    }
  }
  return i;
}

bool holds_a_mark(const std::vector<Token>& pattern) {
  return std::any_of(pattern.begin(), pattern.end(),
                     [](const Token& t) { return t.kind != TokenKind::Word; });
}

// The marks a formula is also written with, and the ones the keywords write for them: a minus
// sign, superscript powers and a transpose.
constexpr std::pair<std::string_view, std::string_view> kFormulaMarks[] = {
    {"\u2212", "-"},  {"\u207B\u00B9", "^-1"}, {"\u207B", "^-"}, {"\u00B9", "1"},
    {"\u00B2", "^2"}, {"\u00B3", "^3"},        {"\u1D40", "'"}};

// The text without its blanks, brackets and times signs, its Greek letters spelled as the symbols
// spell them and its marks as the keywords write them: a formula reads the same however its products
// are grouped ("3/ζωn" is "3/(zeta wn)", "(2/T)(z-1)" is "2/T (z-1)", "ln z/T" is "ln(z)/T") or
// marked ("a·y[k]" is "a y[k]", "G1 * G2" is "G1*G2") and whichever braces group it ("e^{sT}" is
// "e^(sT)").
std::string compact_spelling(std::string_view lower) {
  std::string out = latin_spelling(lower);
  for (const auto& [mark, written] : kFormulaMarks)
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + written.size()))
      out.replace(at, mark.size(), written);
  std::erase_if(out,
                [](char c) { return c == ' ' || c == '(' || c == ')' || c == '{' || c == '}' || c == '*'; });
  return out;
}

// One past the brackets that close those opened in [at, end) ("(z + 1)" ends at its ")"), or 0
// when they do not all close there ("x(t" of "x(t=0.5)" is no "x(t)").
std::size_t closing_brackets_end(std::span<const Token> tokens, std::size_t at, std::size_t end) {
  std::size_t open = 0;
  for (std::size_t i = at; i < end; ++i) {
    if (tokens[i].text == "(" || tokens[i].text == "{") ++open;
    if ((tokens[i].text == ")" || tokens[i].text == "}") && open > 0) --open;
  }
  while (open > 0 && end < tokens.size() && (tokens[end].text == ")" || tokens[end].text == "}")) {
    ++end;
    --open;
  }
  return open == 0 ? end : 0;
}

// One past a keyword written with marks ("4/(zeta wn)", "A'PA - P + Q = 0") written from `at` with
// other blanks, brackets or marks or in the pages' Greek letters ("4/(ζωn)", "A' P A - P + Q = 0",
// "−C A⁻¹ B + D"), or 0: a formula reads the same however its symbols are spaced, and a function's
// argument with its variable named ("G(z=1)") as the argument alone. It starts after a blank or an
// opening bracket. `compact` holds each token's compact spelling.
std::size_t formula_written_end(std::span<const Token> tokens, std::span<const std::string> compact,
                                std::size_t at, const std::string& formula) {
  if (at > 0 && !tokens[at].space_before && tokens[at - 1].text != "(") return 0;
  if (compact[at].empty()) return 0;
  std::string written;
  for (std::size_t i = at; i < tokens.size() && written.size() < formula.size(); ++i) {
    // A transpose written "^T" is the prime the keywords write ("A^T P A - P = -Q").
    if (tokens[i].text == "^" && i + 1 < tokens.size() && tokens[i + 1].text == "T") {
      written += '\'';
      ++i;
    } else if (i > at && tokens[i - 1].text == "(" && (tokens[i].lower == "s" || tokens[i].lower == "z") &&
               i + 1 < tokens.size() && tokens[i + 1].text == "=") {
      ++i;  // "G(z=1)" writes the argument of "G(1)" with its variable
    } else {
      written += compact[i];
    }
    // A word alone is no formula, whatever its brackets were ("G1" is not "G(1)").
    if (written == formula)
      return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(at),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + 1),
                         [](const Token& t) { return t.kind != TokenKind::Word; })
                 ? closing_brackets_end(tokens, at, i + 1)
                 : 0;
  }
  return 0;
}

// The keyword's compact spelling when it holds a mark, else "": made once per text, since every
// question reads every capability's keywords.
std::shared_ptr<const std::string> keyword_formula(const std::string& text,
                                                   const std::vector<Token>& pattern) {
  thread_local TextMemo<std::string> memo;
  return remembered(memo, text, [&](const std::string& t) {
    return holds_a_mark(pattern) ? compact_spelling(text::to_lower_full(t)) : std::string();
  });
}

// One past a keyword of a verb and the number it acts on ("encircle -1") written from `at` the other
// way round, as its passive ("-1 encircled"), or 0.
std::size_t object_first_end(std::span<const Token> tokens, std::size_t at,
                             const std::vector<Token>& keyword) {
  if (keyword.size() != 2 || keyword[0].kind != TokenKind::Word || keyword[1].kind != TokenKind::Number ||
      at + 1 >= tokens.size())
    return 0;
  const std::string& verb = keyword[0].lower;
  const std::string& written = tokens[at + 1].lower;
  const bool participle =
      written == verb + "d" || written == verb + "ed" || same_token(tokens[at + 1], keyword[0]);
  return same_token(tokens[at], keyword[1]) && participle ? at + 2 : 0;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> written_texts(std::span<const std::string> texts,
                                                               std::span<const Token> tokens) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::vector<std::string> compact;
  for (const std::string& text : texts) {
    const SharedTokens pattern = text_tokens(text);
    if (pattern->empty()) continue;
    const std::shared_ptr<const std::string> formula = keyword_formula(text, *pattern);
    if (!formula->empty() && compact.empty())
      for (const Token& token : tokens) compact.push_back(compact_spelling(token.lower));
    for (std::size_t at = 0; at < tokens.size(); ++at) {
      std::size_t end = written_end(tokens, at, *pattern);
      if (end == 0 && !formula->empty()) end = formula_written_end(tokens, compact, at, *formula);
      if (end == 0) end = object_first_end(tokens, at, *pattern);
      if (end != 0) spans.emplace_back(at, end);
    }
  }
  return spans;
}

std::vector<std::pair<std::size_t, std::size_t>> written_keywords(const core::ProcedureSpec& procedure,
                                                                  std::span<const Token> tokens) {
  return written_texts(procedure.keywords, tokens);
}

std::vector<std::pair<std::size_t, std::size_t>> written_symbol_keywords(const core::ProcedureSpec& procedure,
                                                                         std::span<const Token> tokens) {
  std::vector<std::string> symbolic;
  for (const std::string& keyword : procedure.keywords)
    if (holds_a_mark(*text_tokens(keyword))) symbolic.push_back(keyword);
  return written_texts(symbolic, tokens);
}

}  // namespace ob::ask
