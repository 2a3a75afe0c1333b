#include "ask/context_headings.h"

#include "ask/binding_state.h"
#include "ask/word_tables.h"
#include "ask/written_labels.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The mark that closes the clause from `start`: its first ":", "," or "." that goes on no label
// ("Fig. 3" and "Problem 4: Step 3" run on); tokens.size() when none does.
std::size_t clause_end(std::span<const Token> tokens, std::size_t start, const TakenTokens& labels) {
  for (std::size_t k = start; k < tokens.size(); ++k) {
    if (!is_one_of(tokens[k].text, {":", ",", "."})) continue;
    if (!(labels[k] && k + 1 < tokens.size() && labels[k + 1])) return k;
  }
  return tokens.size();
}

// Every token of the clause is a label, a label word, a count of things no input is about ("2
// motors"), a bracket, a comma, a stop word or a word no capability writes, and one at least is a
// label, a label word or a count.
bool is_context_clause(const core::Pack& pack, std::span<const Token> tokens, std::size_t start,
                       std::size_t end, const TakenTokens& labels) {
  bool labelled = false;
  for (std::size_t k = start; k < end; ++k) {
    const Token& token = tokens[k];
    if (labels[k] || (token.kind == TokenKind::Word && numbers_a_label(token.lower))) {
      labelled = true;
    } else if (const std::size_t counted = count_end(pack, tokens, k, Counted::kAnyThings);
               counted > k && counted <= end) {
      labelled = true;
      k = counted - 1;
    } else if (token.kind == TokenKind::Word) {
      // "One of" picks one of what the clause counts ("One of the 2 motors").
      const bool one_of = token.lower == "one" && token_written_as(tokens, k + 1, "of");
      if (!one_of && !words::is_stop_word(token.lower) && is_pack_word(pack, token.lower)) return false;
    } else if (!is_one_of(token.text, {"(", ")", ","})) {
      return false;
    }
  }
  return labelled;
}

}  // namespace

void mark_context_headings(const core::Pack& pack, std::span<const Token> tokens, TakenTokens& labels) {
  for (std::size_t start = 0; start < tokens.size();) {
    const std::size_t end = clause_end(tokens, start, labels);
    if (end >= tokens.size() || !is_context_clause(pack, tokens, start, end, labels)) return;
    for (std::size_t k = start; k <= end; ++k) labels[k] = true;
    start = end + 1;
  }
}

}  // namespace ob::ask
