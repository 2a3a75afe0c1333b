#pragma once
// Multiplying out products of sums and whole powers (1 to 64) of sums.

#include "runtime/error.h"
#include "symbolic/expr.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

// The largest number of terms one product of sums may multiply out to.
inline constexpr std::uint64_t kMaxExpansionTerms = 1'000'000;

// Sums and products expanded, powers of sums with a whole exponent from 1 to 64 multiplied
// out, function arguments expanded; exponents are left alone. Each term formed is a step of
// the budget; a product of sums beyond kMaxExpansionTerms terms is Unsupported
// "an expansion beyond 1000000 terms".
rt::Result<Expr> expr_expand(const Expr& e, WorkBudget& work);
// The product of a and b with every term of one multiplied by every term of the other.
rt::Result<Expr> sym_expand_product(const Expr& a, const Expr& b, WorkBudget& work);

}  // namespace ob::sym
