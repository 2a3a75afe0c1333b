#pragma once
// The canonical sum of many distinct products drawn from one table of shared factors, as an
// expansion's result is: the factors are ordered once, and the products then by their factors'
// ranks, so sorting hundreds of thousands of terms compares small integers instead of walking
// each term's nodes.

#include <cstdint>
#include <vector>

#include "symbolic/expr.h"

namespace ob::sym {

// Products as lists of indices into a table of factors: the factors of product i are
// factor_indices[starts[i] .. starts[i + 1]), starts holding one more entry than there are
// products. Every product has a factor; a product of one factor is that factor.
// The kinds of expression, as a digit's range (NaN is the last).
inline constexpr std::uint32_t kExprKinds = static_cast<std::uint32_t>(ExprKind::NaN) + 1;

// Factors whose order is known without comparing them: two of one group (not 0) compare as
// their places do, equal places being equal factors.
struct KnownOrder {
  std::uint32_t group = 0;
  std::uint32_t place = 0;
};

struct FactorTable {
  ExprList factors;
  std::vector<std::uint32_t> factor_indices;
  std::vector<std::size_t> starts{0};
  // By factor; the factors beyond its end, and those of group 0, are compared by expr_cmp.
  std::vector<KnownOrder> known_order;
};

// What make_add gives for the products when no two are equal and each product's factors are
// distinct bases' powers with at most one number: each product's factors sorted as make_mul
// sorts them, and the products as make_add sorts its terms.
Expr sum_of_distinct_products(FactorTable table);

}  // namespace ob::sym
