#pragma once
// Canonical sums and products: like terms merged, powers of one base merged, one numeric
// term or coefficient in front, members sorted by expr_cmp. None of these fails: undefined
// results are nan and complex infinity, which sums and products absorb.

#include <utility>

#include "symbolic/expr.h"

namespace ob::sym {

// The canonical sum; [] gives 0.
Expr make_add(ExprList terms);
// The canonical product; [] gives 1. Each base's merged power is built with make_pow.
Expr make_mul(ExprList factors);
Expr make_mul_pair(Expr a, Expr b);
// make_add of [a, b] and of [a, -b].
Expr expr_add2(Expr a, Expr b);
Expr expr_sub2(Expr a, Expr b);
// -1 * a.
Expr sym_neg(Expr a);
// a * b**-1; a zero b gives complex infinity through make_pow.
Expr sym_div(Expr a, Expr b);

// The (base, exponent) a product groups a factor by: exp(a) and powers of e share the base E.
std::pair<Expr, Expr> base_and_exponent(const Expr& factor);
// t = c * r: a number n gives (n, 1); a product with a leading number c gives c and the
// rest; anything else (1, t).
std::pair<Rational, Expr> split_coefficient(const Expr& t);
// c * t with products built directly (not re-sorted); a sum has c distributed.
Expr scale_term(const Rational& c, Expr t);

}  // namespace ob::sym
