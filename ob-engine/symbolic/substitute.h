#pragma once
// Simultaneous substitution of symbols by expressions.

#include <string>
#include <vector>

#include "symbolic/expr.h"

namespace ob::sym {

struct SubsPair {
  std::string name;
  Expr value;
};

// Every symbol named in a pair (the first such pair) replaced; replacements are not
// substituted again, so {x: y, y: x} swaps. Sums, products, powers and functions are rebuilt
// with the canonical constructors.
Expr sym_subs(const Expr& e, const std::vector<SubsPair>& pairs);

}  // namespace ob::sym
