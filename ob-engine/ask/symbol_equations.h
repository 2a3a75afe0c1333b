#pragma once
// An equation written between products of symbols ("x' = A x + B u", "A^T P + P A = -Q",
// "A Wc + Wc A' + B B' = 0"): it writes the system or the equation the capability solves, so it
// names what the question is about and holds no value and no arithmetic asked for. A product
// with the unknown between a matrix and its transpose ("A' P A") is of the discrete-time
// Lyapunov and Riccati equations.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "words/tokenizer.h"

namespace ob::ask {

// One past the equation written from `t`, or `t` when none starts there. Its sides are sums of
// products of short symbols, each maybe transposed ("A'", "A^T"); the right side may be "0"; a
// "+" or "-" must join two of its terms, so "u = -K x" and "zeta = 0.5" are no such equation.
std::size_t symbol_equation_end(std::span<const words::Token> tokens, std::size_t t);

// The product of the equation written from `t` that writes a matrix on both sides of another,
// one of them transposed ("A' P A", "A P A^T"), as written; nothing when there is none.
std::optional<std::string> discrete_time_product(std::span<const words::Token> tokens, std::size_t t);

}  // namespace ob::ask
