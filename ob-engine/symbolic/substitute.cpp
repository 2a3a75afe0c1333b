/*
 * Rebuilds an expression tree from its leaves up, exchanging symbols for their replacements, and
 * leaves the input expression as it was.
 */
#include "symbolic/substitute.h"

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"

namespace ob::sym {

Expr sym_subs(const Expr& e, const std::vector<SubsPair>& pairs) {
  switch (e.kind()) {
    case ExprKind::Symbol:
      for (const SubsPair& pair : pairs) {
        // The value is returned without descending into it, so with {x: y, y: 2} an x becomes y
        // and not 2.
        if (pair.name == e.symbol_name()) return pair.value;
      }
      return e;
    case ExprKind::Add:
    case ExprKind::Mul: {
      ExprList members;
      members.reserve(e.operands().size());
      for (const Expr& m : e.operands()) members.push_back(sym_subs(m, pairs));
      return e.is(ExprKind::Add) ? make_add(std::move(members)) : make_mul(std::move(members));
    }
    case ExprKind::Pow: return make_pow(sym_subs(e.base(), pairs), sym_subs(e.exponent(), pairs));
    case ExprKind::Func: return make_func(e.func(), sym_subs(e.argument(), pairs));
    default: return e;
  }
}

}  // namespace ob::sym
