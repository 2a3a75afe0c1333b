#pragma once
// Sums of monomials multiplied on exponent lists instead of expressions. A monomial here is a
// rational times powers of distinct bases, grouped as the canonical product groups them: exp(u)
// is a power of e, sqrt(x) a power of x. An exponent is a rational combination of its terms
// (exp(2*x + 1) holds 2 of x and 1 of the constant), one coordinate each, kept as whole numbers
// over a denominator per coordinate. Each pair of terms then costs an addition of exponents and
// a product of coefficients, like terms meet in a hash table, and only the result's distinct
// terms become expressions, once, at the end of an expansion: a product of a million pairs takes
// a fraction of a second and the memory of its result.
//
// Where make_pow turns a power into something else (sqrt(2)**2 is 2, Abs(x)**2 is x**2), the
// product's terms are read back from what it gives, so the sum stays the canonical one; a term
// whose canonical product is not powers of distinct bases leaves the product to the expressions.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "runtime/error.h"
#include "symbolic/expr.h"
#include "symbolic/sum_of_products.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

class MonomialSum {
 public:
  // The sum (or single term) as monomials, or nothing when a term is not such a monomial.
  static std::optional<MonomialSum> read(const Expr& e);

  // Every pair of terms multiplied, like terms added, one budget step per pair; nothing
  // (and no step taken) when the product is not a sum of such monomials.
  static rt::Result<std::optional<MonomialSum>> product(const MonomialSum& a, const MonomialSum& b,
                                                        WorkBudget& work);

  std::size_t size() const { return coefficients_.size(); }
  // Whether every term is a distinct base's power 1 (a symbol, pi, a function, or exp of one
  // argument term) or the constant term: then the m-th power has exactly
  // C(m + size - 1, size - 1) terms, as no two products of terms meet.
  bool is_linear_in_distinct_atoms() const;
  // The canonical expression: what make_mul makes of each term and make_add of them all.
  Expr to_expr() const;
  // The same, the sum given up on the way so that its table is freed before the terms are
  // sorted.
  Expr into_expr() &&;

 private:
  // One term of a base's exponent: the base, the term's rest (1 for the number) and the
  // denominator of the whole numbers the table holds for it.
  struct Coordinate {
    std::size_t base = 0;
    Expr rest;
    std::int64_t denominator = 1;
  };
  // A base's power in one term: its exponent's coordinates, ascending, with their values.
  struct BasePower {
    std::size_t base = 0;
    std::vector<std::pair<std::size_t, Rational>> exponent;
  };
  struct SparseTerm {
    Rational coefficient{1};
    std::vector<BasePower> powers;
  };
  // What make_pow makes of a power it may change: that power itself (same), another monomial
  // (term), or something no monomial is (not readable).
  struct PowerReading {
    bool readable = false;
    bool same = false;
    SparseTerm term;
  };
  using PowerReadings = std::map<std::vector<std::int64_t>, PowerReading>;

  // The exponents of term i: exponents_[i * coordinates_.size() ...], one per coordinate.
  const std::int64_t* exponents_of(std::size_t i) const {
    return exponents_.data() + i * coordinates_.size();
  }
  // The index of a base or coordinate, appended when new.
  std::size_t base_index(const Expr& base);
  std::size_t coordinate_index(std::size_t base, const Expr& rest);
  std::vector<std::vector<std::size_t>> coordinates_by_base() const;
  // A term, or a power make_pow gave, as a coefficient and powers of distinct bases' exponent
  // coordinates; nothing when it is not a monomial.
  std::optional<SparseTerm> read_term(const Expr& t);
  // The table made from sparse terms, like terms added; false when a term holds a base twice or
  // an exponent beyond the table's range.
  bool lay_out(std::vector<SparseTerm> terms);
  // A table row's power of one base.
  BasePower power_in(const std::int64_t* row, std::size_t base,
                     const std::vector<std::size_t>& coordinates) const;
  // The result's factors and each term's list of them.
  FactorTable factor_table() const;
  // Each base's distinct powers made once into the table's factors; for term i and base b, at
  // i * bases + b, the factor of that power, or kNoFactor where the term has none.
  std::vector<std::uint32_t> power_factors(FactorTable& table) const;
  // make_pow of the base to the sum of its exponent's terms.
  Expr power_expr(std::size_t base, ExprList exponent_terms) const;
  // Whether make_pow leaves this power of the base as it is, whatever the values: a plain
  // atom's always; exp's unless its argument holds a logarithm; another base's when the
  // exponent is not a number.
  bool keeps_power(const std::int64_t* row, std::size_t base,
                   const std::vector<std::size_t>& coordinates) const;
  PowerReading read_power(const BasePower& power);
  // The readings' key of a row's power of a base: the base, then its coordinates' values.
  static void reading_key(std::vector<std::int64_t>& key, const std::int64_t* row, std::size_t base,
                          const std::vector<std::size_t>& coordinates);
  // Every power that make_pow may change, read (once per base and exponent): whether any
  // changes, or nothing when one is no monomial.
  std::optional<bool> read_changed_powers(PowerReadings& readings);
  // The terms whose powers make_pow changes (sqrt(2)**2 is 2, Abs(x)**2 is x**2) read back from
  // what it gives and like terms added again; false when a term is then not powers of distinct
  // bases (x*Abs(x)**2 is x*x**2), which the products of expressions keep apart.
  bool normalise();
  // The table in another layout's coordinates (which hold all of these), or nothing beyond the
  // range that sums of two entries keep.
  std::optional<std::vector<std::int64_t>> exponents_in(
      const MonomialSum& layout, const std::vector<std::size_t>& coordinate_in_layout) const;
  // Powers of this coordinate never meet another's: a plain atom's, or exp of one argument term.
  bool is_independent(const Coordinate& c) const;
  static bool integer_coefficients(const MonomialSum& m);
  // Terms whose coefficients cancelled removed; a sum that cancels entirely is the one term 0,
  // as the canonical sum is.
  void drop_zero_terms();

  ExprList bases_;
  std::vector<Coordinate> coordinates_;
  std::vector<Rational> coefficients_;
  std::vector<std::int64_t> exponents_;
};

}  // namespace ob::sym
