#pragma once
// Repeated derivatives of tan(x) differentiated on exponent pairs instead of expressions. From
// its second derivative on, every derivative of tan(x) is a sum of c * (tan(x)**2 + 1)**b *
// tan(x)**a with b >= 1, and each term's derivative is c*a * S**(b+1) * T**(a-1) +
// 2*c*b * S**b * T**(a+1) (T = tan(x), S = its derivative tan(x)**2 + 1). Differentiating the
// expression instead costs a dozen canonical sums and products a term, so that a thousand
// derivatives took seconds before the symbolic budget refused them. Here a derivative costs a
// few integer products a term (on numerators over one common denominator), its steps are those of the nodes
// of the expression it stands for (what sym_diff counts), and only the last one becomes an expression.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "symbolic/expr.h"

namespace ob::sym {

class TanPolynomial {
 public:
  // e as such a sum in tan(x), or nothing when e is any other expression (a term with b = 0,
  // or the single S, which canonical products distribute, is any other expression).
  static std::optional<TanPolynomial> of(const Expr& e, const std::string& x);

  TanPolynomial derivative() const;
  // The nodes of the expression this stands for: the nodes sym_diff visits in it.
  std::uint64_t node_count() const;
  bool is_zero() const { return numerators_.empty(); }
  // Only derivatives of one polynomial are compared, so their denominators are the same.
  bool operator==(const TanPolynomial& other) const { return numerators_ == other.numerators_; }
  // The canonical expression: what the same derivatives taken by sym_diff give.
  Expr to_expr() const;

 private:
  using Exponents = std::pair<std::uint64_t, std::uint64_t>;  // (b, a)

  TanPolynomial(Expr tan, Expr square_plus_one)
      : tan_(std::move(tan)), square_plus_one_(std::move(square_plus_one)) {}
  bool add_term(const Expr& term, std::map<Exponents, Rational>& coefficients) const;
  void add(Exponents exponents, const BigInt& numerator, std::uint64_t factor);

  Expr tan_;
  Expr square_plus_one_;
  // Each term's coefficient is its numerator over the denominator.
  BigInt denominator_ = 1;
  std::map<Exponents, BigInt> numerators_;
};

}  // namespace ob::sym
