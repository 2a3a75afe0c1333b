#pragma once
// Comparing a value read from a question with a value a documented form records, and telling
// a word that names a symbol (K, wn, phiMax) from an ordinary word.

#include <span>
#include <string>
#include <string_view>

#include "json/json_value.h"
#include "words/tokenizer.h"

namespace ob::forms {

// Numbers within a relative 1e-6; texts read as list literals (or token by token); lists entry
// by entry. `by_si`: both values are objects whose "si" numbers must agree.
bool values_match(const json::Value& a, const json::Value& b, bool by_si);

// Equal-length token lists, pairwise: numbers within a relative 1e-9, other tokens by text.
bool tokens_match(std::span<const words::Token> a, std::span<const words::Token> b);

// A word that is no stop word and is shorter than three characters or has a capital after its
// first character.
bool looks_like_symbol(const words::Token& token);

std::string remove_white_space(std::string_view text);

}  // namespace ob::forms
