#include "symbolic/expand.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/monomial_product.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

constexpr long kMaxExpandedPower = 64;

const ExprList& terms_of(const Expr& e, const ExprList& single) {
  return e.is(ExprKind::Add) ? e.operands() : single;
}

std::size_t term_count(const Expr& e) {
  return e.is(ExprKind::Add) ? e.operands().size() : 1;
}

rt::Status check_product_size(std::size_t a_terms, std::size_t b_terms) {
  if (static_cast<double>(a_terms) * static_cast<double>(b_terms) > static_cast<double>(kMaxExpansionTerms)) {
    return rt::PyError::unsupported("an expansion beyond 1000000 terms");
  }
  return rt::Ok{};
}

// A part of an expansion: kept as monomials while it is a sum of them, so that products and
// powers multiply on exponent lists, and made an expression only when something needs one. An
// expression is read as monomials only when it is multiplied: a large result that is not never
// has its table made.
class Expanded {
 public:
  explicit Expanded(Expr e) : expr_(std::move(e)) {}
  explicit Expanded(MonomialSum m) : monomials_(std::move(m)), read_(true) {}

  std::size_t term_count() const { return monomials_ ? monomials_->size() : sym::term_count(*expr_); }
  bool is_sum() const { return term_count() > 1; }
  const Expr& expr() {
    if (!expr_) expr_ = monomials_->to_expr();
    return *expr_;
  }
  // The expression, this part given up for it: the monomials are freed before their terms are
  // sorted into the result.
  Expr into_expr() && {
    if (expr_) return std::move(*expr_);
    return std::move(*monomials_).into_expr();
  }
  const std::optional<MonomialSum>& monomials() {
    if (!read_) monomials_ = MonomialSum::read(*expr_);
    read_ = true;
    return monomials_;
  }

 private:
  std::optional<MonomialSum> monomials_;
  std::optional<Expr> expr_;
  bool read_ = false;
};

// Products waiting to be summed: at least this many, or as many as the sum so far has terms.
constexpr std::size_t kProductsPerSum = std::size_t{1} << 16;

// Every pair of terms multiplied with the canonical constructors. The products are summed in
// batches, each as large as the sum so far, so that like terms collapse as they come (the
// canonical sum of partial sums is the canonical sum of all) and a product of many pairs and
// few distinct terms never holds all its pairs at once.
rt::Result<Expr> product_of_terms(const Expr& a, const Expr& b, WorkBudget& work) {
  const ExprList single_a{a}, single_b{b};
  const ExprList& ta = terms_of(a, single_a);
  const ExprList& tb = terms_of(b, single_b);
  Expr sum = Expr::integer(0);
  ExprList pending;
  for (const Expr& s : ta) {
    for (const Expr& t : tb) {
      OB_CHECK(work.step());
      pending.push_back(make_mul_pair(s, t));
      if (pending.size() >= std::max(kProductsPerSum, term_count(sum))) {
        pending.push_back(std::move(sum));
        sum = make_add(std::move(pending));
        pending = ExprList();
      }
    }
  }
  pending.push_back(std::move(sum));
  return make_add(std::move(pending));
}

rt::Result<Expanded> multiply(Expanded& a, Expanded& b, WorkBudget& work) {
  OB_CHECK(check_product_size(a.term_count(), b.term_count()));
  if (a.monomials() && b.monomials()) {
    OB_TRY(std::optional<MonomialSum> product, MonomialSum::product(*a.monomials(), *b.monomials(), work));
    if (product) return Expanded(std::move(*product));
  }
  OB_TRY(Expr product, product_of_terms(a.expr(), b.expr(), work));
  return Expanded(std::move(product));
}

rt::Result<Expanded> expand(const Expr& e, WorkBudget& work);

// The number of terms of the m-th power of a sum of k distinct atoms (one may be a constant):
// C(m + k - 1, k - 1), as a double, exact well past the term limit.
double power_term_count(std::size_t k, long m) {
  if (m == 0) return 1;
  double count = 1;
  for (std::size_t i = 1; i < k; ++i)
    count = count * static_cast<double>(m + static_cast<long>(i)) / static_cast<double>(i);
  return count;
}

// The squaring below checked before it runs, for a base whose powers' term counts are known:
// when one of its products would be beyond the limit, the steps of the products before it
// are counted at once and the refusal comes without multiplying anything.
rt::Status refuse_power_beyond_limit(std::size_t k, long n, WorkBudget& work) {
  std::uint64_t steps_before = 0;
  long acc_power = 0;
  long base_power = 1;
  const auto product = [&](long p, long q) -> rt::Status {
    const double pairs = power_term_count(k, p) * power_term_count(k, q);
    if (pairs > static_cast<double>(kMaxExpansionTerms)) {
      OB_CHECK(work.steps(steps_before));
      return rt::PyError::unsupported("an expansion beyond 1000000 terms");
    }
    steps_before += static_cast<std::uint64_t>(pairs);
    return rt::Ok{};
  };
  for (long m = n; m > 0; m >>= 1) {
    if (m & 1) {
      OB_CHECK(product(acc_power, base_power));
      acc_power += base_power;
    }
    if (m > 1) {
      OB_CHECK(product(base_power, base_power));
      base_power *= 2;
    }
  }
  return rt::Ok{};
}

rt::Result<Expanded> expand_power(const Expr& power, WorkBudget& work) {
  OB_TRY(Expanded base, expand(power.base(), work));
  const Expr& c = power.exponent();
  if (!base.is_sum() || !c.is_integer() || c.number_value() < 1 || c.number_value() > kMaxExpandedPower) {
    return Expanded(make_pow(base.expr(), c));
  }
  const long n = c.number_value().get_num().get_si();
  if (base.monomials() && base.monomials()->is_linear_in_distinct_atoms()) {
    OB_CHECK(refuse_power_beyond_limit(base.term_count(), n, work));
  }
  // By squaring: the canonical sum does not depend on the order the terms were formed in.
  Expanded acc(Expr::integer(1));
  for (long m = n; m > 0; m >>= 1) {
    if (m & 1) {
      OB_TRY(acc, multiply(acc, base, work));
    }
    if (m > 1) {
      OB_TRY(base, multiply(base, base, work));
    }
  }
  return acc;
}

rt::Result<Expanded> expand(const Expr& e, WorkBudget& work) {
  switch (e.kind()) {
    case ExprKind::Add: {
      ExprList terms;
      terms.reserve(e.operands().size());
      for (const Expr& t : e.operands()) {
        OB_TRY(Expanded expanded, expand(t, work));
        terms.push_back(expanded.expr());
      }
      return Expanded(make_add(std::move(terms)));
    }
    case ExprKind::Mul: {
      Expanded acc(Expr::integer(1));
      for (const Expr& f : e.operands()) {
        OB_TRY(Expanded expanded, expand(f, work));
        OB_TRY(acc, multiply(acc, expanded, work));
      }
      return acc;
    }
    case ExprKind::Pow: return expand_power(e, work);
    case ExprKind::Func: {
      OB_TRY(Expanded argument, expand(e.argument(), work));
      return Expanded(make_func(e.func(), argument.expr()));
    }
    default: return Expanded(e);
  }
}

}  // namespace

rt::Result<Expr> sym_expand_product(const Expr& a, const Expr& b, WorkBudget& work) {
  Expanded ea(a), eb(b);
  OB_TRY(Expanded product, multiply(ea, eb, work));
  return std::move(product).into_expr();
}

rt::Result<Expr> expr_expand(const Expr& e, WorkBudget& work) {
  OB_TRY(Expanded expanded, expand(e, work));
  return std::move(expanded).into_expr();
}

}  // namespace ob::sym
