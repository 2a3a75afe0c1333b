#pragma once
// Evaluation of an expression tree together with a bound on its rounding error, and the sum
// of a list of trees at a trial value of one symbol.

#include <optional>
#include <string_view>
#include <vector>

#include "expr_tree/expr_tree_eval.h"

namespace ob::tree {

struct BoundedValue {
  Complex value;
  double bound = 0.0;  // on the absolute error, in the value's units; may be +infinity
};

TreeOr<BoundedValue> eval_expr_with_error(const ExprTree& tree, const SymbolValues& values);

struct RealSum {
  double sum = 0.0;
  double bound = 0.0;
};

// The sum of the terms' real parts and of their bounds, with `symbol` set to x in a copy of
// the values; nothing when a term fails, is not finite or is not real.
std::optional<RealSum> eval_terms_at(const std::vector<ExprTree>& terms, const SymbolValues& values,
                                     std::string_view symbol, double x);

}  // namespace ob::tree
