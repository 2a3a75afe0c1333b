#include "ask/written_keywords.h"

#include <algorithm>
#include <string>

#include "ask/pack_text_words.h"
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

// A percentage written inside a name qualifies it ("exact 2% settling time" is the exact
// settling time within a 2 % band): the name reads on past it.
std::size_t after_percentage(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 < tokens.size() && tokens[i].kind == TokenKind::Number && tokens[i + 1].text == "%") return i + 2;
  return i;
}

// One past the keyword written from `at`, or 0.
std::size_t written_end(std::span<const Token> tokens, std::size_t at, const std::vector<Token>& keyword) {
  std::size_t i = at;
  for (std::size_t k = 0; k < keyword.size(); ++k, ++i) {
    if (k > 0 && keyword[k].kind == TokenKind::Word) i = after_percentage(tokens, i);
    if (i >= tokens.size() || !same_token(tokens[i], keyword[k])) return 0;
  }
  return i;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> written_texts(std::span<const std::string> texts,
                                                               std::span<const Token> tokens) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const std::string& text : texts) {
    const SharedTokens pattern = text_tokens(text);
    if (pattern->empty()) continue;
    for (std::size_t at = 0; at < tokens.size(); ++at)
      if (const std::size_t end = written_end(tokens, at, *pattern)) spans.emplace_back(at, end);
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
  for (const std::string& keyword : procedure.keywords) {
    const SharedTokens pattern = text_tokens(keyword);
    if (std::any_of(pattern->begin(), pattern->end(),
                    [](const Token& t) { return t.kind != TokenKind::Word; }))
      symbolic.push_back(keyword);
  }
  return written_texts(symbolic, tokens);
}

}  // namespace ob::ask
