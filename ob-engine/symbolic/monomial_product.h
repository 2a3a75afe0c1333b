#pragma once
// Sums of monomials multiplied on exponent lists instead of expressions. A monomial here is a
// rational times whole powers of atoms that the canonical product never merges with one another
// (symbols, pi, functions other than exp and Abs). Each pair of terms then costs an addition of
// exponents and a product of coefficients, like terms meet in a hash table, and only the
// result's distinct terms become expressions, once, at the end of an expansion: a product of a
// million pairs takes a fraction of a second and the memory of its result.

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/error.h"
#include "symbolic/expr.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

class MonomialSum {
 public:
  // The sum (or single term) as monomials, or nothing when a term is not such a monomial.
  static std::optional<MonomialSum> read(const Expr& e);

  // Every pair of terms multiplied, one budget step per pair, like terms added.
  static rt::Result<MonomialSum> product(const MonomialSum& a, const MonomialSum& b, WorkBudget& work);

  std::size_t size() const { return coefficients_.size(); }
  // Whether every term is a distinct atom to the first power or the constant term: then the
  // m-th power has exactly C(m + size - 1, size - 1) terms, as no two products of terms meet.
  bool is_linear_in_distinct_atoms() const;
  // The canonical expression: what make_mul makes of each term and make_add of them all.
  Expr to_expr() const;

 private:
  // The exponents of term i: exponents_[i * atoms_.size() ...], one per atom.
  const std::int64_t* exponents_of(std::size_t i) const { return exponents_.data() + i * atoms_.size(); }
  static bool integer_coefficients(const MonomialSum& m);
  // Terms whose coefficients cancelled removed; a sum that cancels entirely is the one term 0,
  // as the canonical sum is.
  void drop_zero_terms();

  ExprList atoms_;
  std::vector<Rational> coefficients_;
  std::vector<std::int64_t> exponents_;
};

}  // namespace ob::sym
