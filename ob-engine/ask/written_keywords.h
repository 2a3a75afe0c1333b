#pragma once
// Where a question writes one of a capability's keywords whole: its tokens in order, as the
// keyword writes them ("gain at zero frequency", "G(0)", "AX + XA' = -Q").

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The token ranges [first, last) of the question that write one of the texts whole, token by
// token, a word in any of its forms' normal form; a text with marks ("4/(zeta wn)") also with other
// blanks or in the pages' Greek letters ("4/(ζωn)").
std::vector<std::pair<std::size_t, std::size_t>> written_texts(std::span<const std::string> texts,
                                                               std::span<const words::Token> tokens);

// The token ranges [first, last) of the question that write a keyword of the procedure whole.
std::vector<std::pair<std::size_t, std::size_t>> written_keywords(const core::ProcedureSpec& procedure,
                                                                  std::span<const words::Token> tokens);

// Those of them that hold a mark, a number or a bracket ("G(0)", "e^At"): a name written as a
// symbol, which no word of the question shares with another capability by chance.
std::vector<std::pair<std::size_t, std::size_t>> written_symbol_keywords(
    const core::ProcedureSpec& procedure, std::span<const words::Token> tokens);

}  // namespace ob::ask
