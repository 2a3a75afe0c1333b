#pragma once
// The abbreviations engineers type for the pages' words: "freq" is frequency, "TF" transfer
// function, "char poly" characteristic polynomial. Each stands for one thing in control
// engineering, so the reader judges the words it stands for wherever it judges a word.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

// The normal forms of the words the lower-case word shortens; empty when it shortens none.
std::vector<std::string_view> shortened_words(std::string_view word);

// The words the abbreviation shortens, else those of a result the symbol names ("Ts" the settling
// time): what the doubts about unknown words judge it by.
std::vector<std::string_view> words_standing_for(std::string_view word);

// The word as the words it stands for, else itself (a normal form).
std::vector<std::string> spelled_out(std::string_view word);

// The word at `i` is the "inf" of a function's argument ("y(inf)"): infinity, the time a final
// value is at, not the H-infinity norm.
bool writes_infinity(std::span<const words::Token> tokens, std::size_t i);

// The word at `i` is the "w" of "w/" ("bilinear w/ prewarp"): it writes "with", and its "/" is no
// operation.
bool writes_with(std::span<const words::Token> tokens, std::size_t i);

}  // namespace ob::ask
