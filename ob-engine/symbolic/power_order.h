#pragma once
// The order of one base's many powers, known from their exponents instead of compared as
// expressions. Where make_pow leaves a power as exp(exponent) or base**exponent, two powers of
// the same form compare as their exponents do; an exponent that is a canonical sum of distinct
// terms compares by its kind and then by its terms in order (expr_cmp on sums), and the terms,
// one per coordinate and value, are few, so they are ranked once. An expansion's hundreds of
// thousands of powers of e are then ordered as lists of small integers.

#include <cstdint>
#include <vector>

#include "symbolic/expr.h"
#include "symbolic/sum_of_products.h"

namespace ob::sym {

class PowerOrder {
 public:
  // Room for this many powers of at most this many terms each, reserved once so that the
  // lists are not copied as they grow (what is reserved and never written is never touched).
  PowerOrder(std::size_t most_powers, std::size_t most_terms);

  // A term an exponent may hold, and its id.
  std::uint32_t add_term(Expr term);
  const Expr& term(std::uint32_t id) const { return terms_[id]; }
  // Factor `factor` of the table: make_pow of the base to the exponent, the canonical sum of
  // the terms with these ids. A power of another form is left to expr_cmp.
  void add_power(std::uint32_t factor, const Expr& power, const Expr& base, const Expr& exponent,
                 const std::vector<std::uint32_t>& term_ids);
  // The places of the powers added, in the groups first_group + 1 (exp) and + 2 (powers).
  void place(std::vector<KnownOrder>& known, std::uint32_t first_group);

 private:
  struct Power {
    std::uint32_t factor;
    std::uint32_t group;
    ExprKind exponent_kind;
    std::uint32_t start;  // of its term ranks in ranks_
    std::uint32_t count;
  };
  // The terms' ids in ranks_ turned into their ranks, ascending within each power; the number
  // of distinct ranks.
  std::uint32_t rank_terms();
  // Whether two powers' exponents are the same sum of the same form.
  bool same(const Power& a, const Power& b) const;

  ExprList terms_;
  std::vector<Power> powers_;
  std::vector<std::uint32_t> ranks_;
};

}  // namespace ob::sym
