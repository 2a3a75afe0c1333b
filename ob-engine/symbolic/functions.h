#pragma once
// The fifteen elementary functions, built with their exact values at the special points
// (multiples of pi/6 and pi/4, 0 and 1 and their inverses) and with odd and even symmetry
// applied to arguments that look negative.

#include <optional>

#include "symbolic/expr.h"

namespace ob::sym {

Expr make_func(FuncKind kind, Expr argument);
// sin(u*pi) when it is one of the known values (multiples of pi/6 and pi/4).
std::optional<Expr> exact_sin_pi(const Rational& u);
// A negative coefficient, or a sum whose first non-number term has one: -x, -3, 1 - x.
bool looks_negative(const Expr& x);
// -x when x looks negative and -x is the preferred sign; nothing otherwise.
std::optional<Expr> negate_if_negative(const Expr& x);

}  // namespace ob::sym
