#pragma once
// Exact polynomials in one generator with rational coefficients. A polynomial whose
// coefficients are not all rational (sqrt(2)*x + 1, or a*x in x) keeps them as expressions
// instead and has no rational coefficients; it serves only its degree and its expression.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "symbolic/expr.h"

namespace ob::sym {

using Coeffs = std::vector<Rational>;

// The largest whole power that stays a polynomial (in the operators and in expression reading).
inline constexpr long kMaxPolyPower = 512;

struct Poly {
  Coeffs coeffs;  // ascending powers, never ending in zero; empty for the zero polynomial
  std::string gen;
  std::optional<ExprList> expr_coeffs;  // only with irrational coefficients

  bool is_zero() const { return coeffs.empty(); }
  bool has_expr_coeffs() const { return expr_coeffs.has_value(); }
};

struct SqfList {
  Rational leading;
  std::vector<std::pair<Poly, std::uint32_t>> factors;  // monic, by increasing multiplicity
};

Poly poly_new(Coeffs coeffs, std::string gen);
Poly poly_add(const Poly& a, const Poly& b);  // with a's generator
Poly poly_neg(const Poly& p);
Poly poly_mul(const Poly& a, const Coeffs& b);
Poly poly_pow(const Poly& p, std::uint32_t n);
// (quotient, remainder); d is non-empty and ends in a non-zero entry.
std::pair<Poly, Poly> poly_divmod(const Poly& p, const Coeffs& d);
Poly poly_gcd(const Poly& a, const Poly& b);  // monic
Poly poly_monic(const Poly& p);
Poly poly_diff(const Poly& p);
Poly poly_integrate(const Poly& p);  // constant term 0
Poly poly_sqf_part(const Poly& p);
SqfList poly_sqf_list(const Poly& p);
Rational poly_eval_rational(const Coeffs& coeffs, const Rational& x);

// The expression of the polynomial: sum of c_i * gen**i, from the expression coefficients
// when it has them.
Expr poly_as_expr(const Poly& p);

}  // namespace ob::sym
