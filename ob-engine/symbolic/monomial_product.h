#pragma once
// The product of two sums of monomials, multiplied on exponent lists instead of expressions.
// A monomial here is a rational times whole powers of atoms that the canonical product never
// merges with one another (symbols, pi, functions other than exp and Abs). Each pair of terms
// then costs an addition of exponents and a product of coefficients, like terms are met in a
// hash table, and only the distinct terms of the result become expressions, so a product of
// a million pairs takes a fraction of a second and the memory of its result.

#include <optional>

#include "runtime/error.h"
#include "symbolic/expr.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

// The canonical product of the sums a and b multiplied out, equal to what multiplying every
// pair of terms with make_mul_pair and summing with make_add gives, with one budget step per
// pair. Nothing when a term of either is not such a monomial.
std::optional<rt::Result<Expr>> monomial_product(const Expr& a, const Expr& b, WorkBudget& work);

}  // namespace ob::sym
