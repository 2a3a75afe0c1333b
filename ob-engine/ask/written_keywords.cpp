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

// The text without its blanks, its Greek letters spelled as the symbols spell them and its braces
// as the parentheses they group as ("e^{sT}" is "e^(sT)").
std::string compact_spelling(std::string_view lower) {
  std::string out = latin_spelling(lower);
  std::erase(out, ' ');
  std::replace(out.begin(), out.end(), '{', '(');
  std::replace(out.begin(), out.end(), '}', ')');
  return out;
}

// One past a keyword written with marks ("4/(zeta wn)", "A'PA - P + Q = 0") written from `at` with
// other blanks or in the pages' Greek letters ("4/(ζωn)", "A' P A - P + Q = 0"), or 0: a formula
// reads the same however its symbols are spaced, and a function's argument with its variable named
// ("G(z=1)") as the argument alone. `compact` holds each token's compact spelling.
std::size_t formula_written_end(std::span<const Token> tokens, std::span<const std::string> compact,
                                std::size_t at, const std::string& formula) {
  if (at > 0 && !tokens[at].space_before) return 0;
  std::string written;
  for (std::size_t i = at; i < tokens.size() && written.size() < formula.size(); ++i) {
    // A transpose written "^T" is the prime the keywords write ("A^T P A - P = -Q").
    if (tokens[i].text == "^" && i + 1 < tokens.size() && tokens[i + 1].text == "T") {
      written += '\'';
      ++i;
    } else if (written.ends_with('(') && (tokens[i].lower == "s" || tokens[i].lower == "z") &&
               i + 1 < tokens.size() && tokens[i + 1].text == "=") {
      ++i;  // "G(z=1)" writes the argument of "G(1)" with its variable
    } else {
      written += compact[i];
    }
    if (written == formula) return i + 1;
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
