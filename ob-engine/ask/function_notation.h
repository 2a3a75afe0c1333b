#pragma once
// A function written by its one-letter name against its argument in brackets ("G(s)", "H(z)",
// "y[k]", "x[k+1]", "x(k+1)", "x_{k+1}"): it names what the question is about, no list and no
// value; an argument in k or n is a sample index, which names discrete time.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "words/tokenizer.h"

namespace ob::ask {

// One past the function written from `t`, or `t` when none starts there. The variable s or z
// against a bracket is a product ("s(s+2)" of a polynomial in s), no function.
std::size_t function_notation_end(std::span<const words::Token> tokens, std::size_t t);

// The function written from `t` as written ("x[k+1]") when its argument is the sample index k or n.
std::optional<std::string> sample_index_notation(std::span<const words::Token> tokens, std::size_t t);

// One past a state or difference equation written in samples from `t` ("x[k+1] = A x[k] + B u[k]",
// "y[k] - 1.2 y[k-1] + 0.35 y[k-2] = 0"), or `t` when none starts there: it says what the question
// is about, and holds no value and no arithmetic asked for.
std::size_t sample_equation_end(std::span<const words::Token> tokens, std::size_t t);

}  // namespace ob::ask
