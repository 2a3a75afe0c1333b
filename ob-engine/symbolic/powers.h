#pragma once
// Canonical powers: numbers raised exactly (roots of rationals as far as they are exact),
// trivial exponents removed, powers of powers and of products multiplied out for integer
// exponents. Never fails: undefined powers are nan or complex infinity, and an exact power
// too large to hold stays unevaluated.

#include <optional>
#include <utility>

#include "symbolic/expr.h"

namespace ob::sym {

Expr make_pow(Expr base, Expr exponent);
// make_pow(x, 1/2).
Expr sym_sqrt(Expr x);
// b**c stated exactly when possible; nothing otherwise (b is not 1, c is not 0 or 1).
// Every root left in the result is a power of a positive integer with an exponent in (0, 1),
// so equal values built differently are identical: (1/2)**(1/2) is sqrt(2)/2.
std::optional<Expr> rational_power(const Rational& b, const Rational& c);
// (outside, inside) with n = outside**q * inside, n positive and q at least 2.
std::pair<BigInt, BigInt> split_perfect_power(const BigInt& n, const BigInt& q);
// make_pow(f, n) of every factor, in order.
ExprList pow_each(const ExprList& factors, const Expr& n);
// The reduced number numerator/denominator.
Rational rational_from_ints(long numerator, unsigned long denominator);

}  // namespace ob::sym
