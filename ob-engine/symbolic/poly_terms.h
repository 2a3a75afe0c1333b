#pragma once
// Reading an expression as a polynomial in one generator: dense coefficient lists of
// expressions, and the conversions of values to polynomials that the operators try first.

#include <optional>
#include <string>

#include "runtime/value.h"
#include "symbolic/poly.h"

namespace ob::sym {

// Entry i is the coefficient of gen**i; the list may end in zeros. Nothing when e is not a
// polynomial in gen (a negative, fractional or symbolic power of it, a function of it, a
// power beyond 512).
std::optional<ExprList> expr_poly_terms(const Expr& e, const std::string& gen);
// The product of two non-empty dense lists.
ExprList coeff_list_mul(const ExprList& a, const ExprList& b);

enum class PolyFailure : std::uint8_t { NotPolynomial, IrrationalCoefficient };
base::Expected<Poly, PolyFailure> poly_from_expr(const Expr& e, const std::string& gen);

// The value as a polynomial in gen with rational coefficients: a Poly in gen itself, or a
// number or expression that reads as one. Nothing otherwise, and nothing for a Poly in
// another generator or with expression coefficients (the operators then use expressions).
std::optional<Poly> poly_coerce(const std::string& gen, const rt::PyValue& value);

}  // namespace ob::sym
