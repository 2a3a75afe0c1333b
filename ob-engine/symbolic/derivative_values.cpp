#include "symbolic/derivative_values.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "runtime/convert.h"
#include "symbolic/differentiate.h"
#include "symbolic/expr_value.h"
#include "symbolic/sympy_args.h"
#include "symbolic/tan_polynomial.h"

namespace ob::sym {
namespace {

// A count argument: truncated toward zero; negative and NaN give 0, beyond 64 bits the largest.
rt::Result<std::uint64_t> derivative_count(const PyValue& count) {
  OB_TRY(double n, rt::value_to_float(count));
  if (std::isnan(n) || n <= 0) return std::uint64_t{0};
  if (n >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::trunc(n));
}

// One derivative by x of e, or of its form as a polynomial in tan(x) when it has one (the same
// steps and result, without forming the expression); whether the derivatives have settled:
// zero, or equal to their predecessor.
rt::Result<bool> next_derivative(Expr& e, std::optional<TanPolynomial>& tan_form, const std::string& x,
                                 WorkBudget& work) {
  if (!tan_form) tan_form = TanPolynomial::of(e, x);
  if (tan_form) {
    OB_CHECK(work.steps(tan_form->node_count() * kStepsPerNodeDifferentiated));
    TanPolynomial d = tan_form->derivative();
    const bool settled = d.is_zero() || d == *tan_form;
    *tan_form = std::move(d);
    return settled;
  }
  OB_TRY(Expr d, sym_diff(e, x, work));
  const bool settled = d.is_zero() || expr_eq(d, e);
  e = std::move(d);
  return settled;
}

// n derivatives by x. Once a derivative is zero or equals its predecessor, the rest are known.
rt::Result<Expr> repeated_derivative(Expr e, const std::string& x, std::uint64_t n, WorkBudget& work) {
  std::optional<TanPolynomial> tan_form;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (i == kMaxDerivativeCount) return PyError::unsupported("a derivative count beyond 10000");
    OB_TRY(bool settled, next_derivative(e, tan_form, x, work));
    if (settled) break;
  }
  return tan_form ? tan_form->to_expr() : e;
}

}  // namespace

PyResult derivative_of_values(const ValueList& args) {
  OB_TRY(Expr e, value_to_expr(args[0]));
  if (args.size() < 2) return type_error("diff() needs a variable");
  WorkBudget work;
  for (std::size_t i = 1; i < args.size(); ++i) {
    OB_TRY(std::string name, arg_symbol_name(args[i]));
    std::uint64_t n = 1;
    if (i + 1 < args.size() &&
        (args[i + 1].is_small_int() || args[i + 1].is(Kind::BigInt) || args[i + 1].is(Kind::Float))) {
      OB_TRY(n, derivative_count(args[++i]));
    }
    OB_TRY(e, repeated_derivative(std::move(e), name, n, work));
  }
  return make_expr_value(std::move(e));
}

}  // namespace ob::sym
