/*
 * Picks out the variable a step names and puts a value in its place in a formula already read.
 * Substitution first looks for zero divisors in the untouched tree, then replaces, and last checks
 * the result for undefined parts. A refusal comes back as message text.
 */
#include "formula/formula_steps.h"

#include <algorithm>
#include <vector>

#include "formula/formula_conversion.h"
#include "formula/read_formula.h"
#include "runtime/text_forms.h"
#include "symbolic/substitute.h"
#include "text/utf8.h"

namespace ob::formula {
namespace {

using sym::Expr;
using sym::ExprKind;

// A power with a negative exponent whose base the substitution makes zero: 1/x at x = 0.
bool divides_by_zero(const Expr& e, const std::vector<sym::SubsPair>& pairs) {
  switch (e.kind()) {
    case ExprKind::Add:
    case ExprKind::Mul:
      return std::any_of(e.operands().begin(), e.operands().end(),
                         [&](const Expr& operand) { return divides_by_zero(operand, pairs); });
    case ExprKind::Pow:
      // For 1/(x-3) at x = 3 only the base x-3 is substituted, giving 0 under the exponent -1.
      if (e.exponent().is_number() && sgn(e.exponent().number_value()) < 0 &&
          sym::sym_subs(e.base(), pairs).is_zero())
        return true;
      // A zero divisor can also sit deeper: 2^(1/x) at x = 0 is found through the exponent.
      return divides_by_zero(e.base(), pairs) || divides_by_zero(e.exponent(), pairs);
    case ExprKind::Func: return divides_by_zero(e.argument(), pairs);
    default: return false;
  }
}

}  // namespace

base::Expected<Expr, std::string> read_formula_variable(std::string_view text) {
  OB_TRY(Expr read, read_formula(text));
  // Text that reads well can still fail here: x+1 is a sum, not a symbol.
  if (!read.is(ExprKind::Symbol)) return rt::str_repr(ob::text::echo(text)) + " is not a variable";
  return read;
}

base::Expected<Expr, std::string> substitute_formula(const Expr& formula, const Expr& variable,
                                                     const Expr& value) {
  const std::vector<sym::SubsPair> pairs{{variable.symbol_name(), value}};
  if (divides_by_zero(formula, pairs)) return std::string("division by zero in the expression");
  Expr substituted = sym::sym_subs(formula, pairs);
  if (expr_has_undefined(substituted)) return std::string("the expression is undefined");
  return substituted;
}

}  // namespace ob::formula
