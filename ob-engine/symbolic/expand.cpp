#include "symbolic/expand.h"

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

rt::Result<Expr> expand_power(const Expr& power, WorkBudget& work) {
  OB_TRY(Expr base, expr_expand(power.base(), work));
  const Expr& c = power.exponent();
  if (!base.is(ExprKind::Add) || !c.is_integer() || c.number_value() < 1 || c.number_value() > kMaxExpandedPower) {
    return make_pow(std::move(base), c);
  }
  // By squaring: the canonical sum does not depend on the order the terms were formed in.
  Expr acc = Expr::integer(1);
  for (long n = c.number_value().get_num().get_si(); n > 0; n >>= 1) {
    if (n & 1) {
      OB_TRY(acc, sym_expand_product(acc, base, work));
    }
    if (n > 1) {
      OB_TRY(base, sym_expand_product(base, base, work));
    }
  }
  return acc;
}

}  // namespace

rt::Result<Expr> sym_expand_product(const Expr& a, const Expr& b, WorkBudget& work) {
  const ExprList single_a{a}, single_b{b};
  const ExprList& ta = terms_of(a, single_a);
  const ExprList& tb = terms_of(b, single_b);
  if (static_cast<double>(ta.size()) * static_cast<double>(tb.size()) > static_cast<double>(kMaxExpansionTerms)) {
    return rt::PyError::unsupported("an expansion beyond 1000000 terms");
  }
  if (std::optional<rt::Result<Expr>> product = monomial_product(a, b, work)) return std::move(*product);
  ExprList products;
  products.reserve(ta.size() * tb.size());
  for (const Expr& s : ta) {
    for (const Expr& t : tb) {
      OB_CHECK(work.step());
      products.push_back(make_mul_pair(s, t));
    }
  }
  return make_add(std::move(products));
}

rt::Result<Expr> expr_expand(const Expr& e, WorkBudget& work) {
  switch (e.kind()) {
    case ExprKind::Add: {
      ExprList terms;
      terms.reserve(e.operands().size());
      for (const Expr& t : e.operands()) {
        OB_TRY(Expr expanded, expr_expand(t, work));
        terms.push_back(std::move(expanded));
      }
      return make_add(std::move(terms));
    }
    case ExprKind::Mul: {
      Expr acc = Expr::integer(1);
      for (const Expr& f : e.operands()) {
        OB_TRY(Expr expanded, expr_expand(f, work));
        OB_TRY(acc, sym_expand_product(acc, expanded, work));
      }
      return acc;
    }
    case ExprKind::Pow: return expand_power(e, work);
    case ExprKind::Func: {
      OB_TRY(Expr argument, expr_expand(e.argument(), work));
      return make_func(e.func(), std::move(argument));
    }
    default: return e;
  }
}

}  // namespace ob::sym
