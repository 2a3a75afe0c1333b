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

bool written_at(std::span<const Token> tokens, std::size_t at, const std::vector<Token>& keyword) {
  if (at + keyword.size() > tokens.size()) return false;
  for (std::size_t k = 0; k < keyword.size(); ++k)
    if (!same_token(tokens[at + k], keyword[k])) return false;
  return true;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> written_texts(std::span<const std::string> texts,
                                                               std::span<const Token> tokens) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const std::string& text : texts) {
    const SharedTokens pattern = text_tokens(text);
    if (pattern->empty()) continue;
    for (std::size_t at = 0; at < tokens.size(); ++at)
      if (written_at(tokens, at, *pattern)) spans.emplace_back(at, at + pattern->size());
  }
  return spans;
}

std::vector<std::pair<std::size_t, std::size_t>> written_keywords(const core::ProcedureSpec& procedure,
                                                                  std::span<const Token> tokens) {
  return written_texts(procedure.keywords, tokens);
}

std::vector<std::pair<std::size_t, std::size_t>> written_symbol_keywords(const core::ProcedureSpec& procedure,
                                                                         std::span<const Token> tokens) {
  std::vector<std::pair<std::size_t, std::size_t>> spans = written_keywords(procedure, tokens);
  std::erase_if(spans, [&](const auto& span) {
    return std::all_of(tokens.begin() + static_cast<std::ptrdiff_t>(span.first),
                       tokens.begin() + static_cast<std::ptrdiff_t>(span.second),
                       [](const Token& t) { return t.kind == TokenKind::Word; });
  });
  return spans;
}

}  // namespace ob::ask
