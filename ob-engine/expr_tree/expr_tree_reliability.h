#pragma once
// The tests with which the formula path decides whether a tree's value at given inputs can be
// trusted. They never fail: a message inside them means false, unknown or nothing.

#include <optional>

#include "expr_tree/expr_tree_eval.h"

namespace ob::tree {

// The decimal logarithm of the value's magnitude when eval_expr gives a finite, non-zero value.
std::optional<double> expr_log10_magnitude(const ExprTree& tree, const SymbolValues& values);
// The bound is finite and at most half the value's magnitude (or both are 0).
bool expr_error_is_small(const ExprTree& tree, const SymbolValues& values);
// The decimal logarithm of the value's magnitude when the tree's structure vouches for it: a
// sum dominated by one term by more than 17 decades, products of such, powers with a finite
// real exponent, exp of a finite real argument.
std::optional<double> expr_is_well_conditioned(const ExprTree& tree, const SymbolValues& values);
// The value keeps its significant digits (no cancellation eats them).
bool expr_is_reliable(const ExprTree& tree, const SymbolValues& values);
// +1 or -1 when the sign of the value is known.
std::optional<double> expr_sign(const ExprTree& tree, const SymbolValues& values);
bool expr_has_log1p(const ExprTree& tree);

}  // namespace ob::tree
