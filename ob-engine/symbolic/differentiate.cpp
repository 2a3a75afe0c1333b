/*
 * The derivative is built by a recursive walk that applies the sum, product, power and chain
 * rules. sym_diff creates one Differentiator per call, which keeps references to the symbol name
 * and the work budget, so both must outlive the walk. A node is charged to the budget before it is
 * handled, and a refusal there travels up through OB_TRY and ends the whole derivative. The pieces
 * are joined with the canonical constructors, so like terms collapse as they are formed.
 */
#include "symbolic/differentiate.h"

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

Expr one() {
  return Expr::integer(1);
}

Expr square(FuncKind kind, const Expr& u) {
  return make_pow(make_func(kind, u), Expr::integer(2));
}

Expr inverse_root_of_one_minus_square(const Expr& u) {
  return make_pow(expr_sub2(one(), make_pow(u, Expr::integer(2))), Expr::rational(-1, 2));
}

// f'(u) of the elementary function f.
Expr outer_derivative(FuncKind kind, const Expr& u) {
  switch (kind) {
    case FuncKind::Sin: return make_func(FuncKind::Cos, u);
    case FuncKind::Cos: return sym_neg(make_func(FuncKind::Sin, u));
    // Written with tan alone instead of sec, so repeated derivatives of tan(x) stay polynomials in
    // tan(x).
    case FuncKind::Tan: return expr_add2(one(), square(FuncKind::Tan, u));
    case FuncKind::Sec: return make_mul_pair(make_func(FuncKind::Sec, u), make_func(FuncKind::Tan, u));
    case FuncKind::Csc:
      return sym_neg(make_mul_pair(make_func(FuncKind::Cot, u), make_func(FuncKind::Csc, u)));
    case FuncKind::Cot: return sym_neg(expr_add2(one(), square(FuncKind::Cot, u)));
    case FuncKind::Asin: return inverse_root_of_one_minus_square(u);
    case FuncKind::Acos: return sym_neg(inverse_root_of_one_minus_square(u));
    case FuncKind::Atan: return make_pow(expr_add2(one(), make_pow(u, Expr::integer(2))), Expr::integer(-1));
    case FuncKind::Sinh: return make_func(FuncKind::Cosh, u);
    case FuncKind::Cosh: return make_func(FuncKind::Sinh, u);
    case FuncKind::Tanh: return expr_sub2(one(), square(FuncKind::Tanh, u));
    case FuncKind::Exp: return make_func(FuncKind::Exp, u);
    case FuncKind::Log: return make_pow(u, Expr::integer(-1));
    // u/|u| gives the sign of u: for u = -3 it is -3 * 1/3 = -1.
    case FuncKind::Abs: return make_mul_pair(u, make_pow(make_func(FuncKind::Abs, u), Expr::integer(-1)));
  }
  return Expr::nan();
}

class Differentiator {
 public:
  Differentiator(const std::string& x, WorkBudget& work) : x_(x), work_(work) {}

  rt::Result<Expr> diff(const Expr& e) {
    OB_CHECK(work_.steps(kStepsPerNodeDifferentiated));
    switch (e.kind()) {
      case ExprKind::Number:
      case ExprKind::Pi:
      case ExprKind::E: return Expr::integer(0);
      case ExprKind::Symbol: return Expr::integer(e.symbol_name() == x_ ? 1 : 0);
      case ExprKind::ComplexInfinity:
      case ExprKind::NaN: return Expr::nan();
      case ExprKind::Add: {
        ExprList terms;
        terms.reserve(e.operands().size());
        for (const Expr& t : e.operands()) {
          OB_TRY(Expr d, diff(t));
          terms.push_back(std::move(d));
        }
        return make_add(std::move(terms));
      }
      case ExprKind::Mul: return product(e.operands());
      case ExprKind::Pow: return power(e.base(), e.exponent());
      case ExprKind::Func: {
        OB_TRY(Expr du, diff(e.argument()));
        // Leaving before the outer derivative is formed keeps a constant argument at 0; if that
        // derivative were complex infinity, multiplying it by 0 would give nan.
        if (du.is_zero()) return du;
        return make_mul_pair(outer_derivative(e.func(), e.argument()), std::move(du));
      }
    }
    return Expr::nan();
  }

 private:
  // One term per factor, with that factor replaced by its derivative: x*sin(x) gives sin(x)*1 +
  // x*cos(x).
  rt::Result<Expr> product(const ExprList& factors) {
    ExprList terms;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      OB_TRY(Expr d, diff(factors[i]));
      // Constant factors, such as the leading coefficient, add no term. If all are constant the
      // list stays empty and make_add returns 0.
      if (d.is_zero()) continue;
      ExprList term;
      term.reserve(factors.size());
      for (std::size_t j = 0; j < factors.size(); ++j) {
        if (j != i) term.push_back(factors[j]);
      }
      term.push_back(std::move(d));
      terms.push_back(make_mul(std::move(term)));
    }
    return make_add(std::move(terms));
  }

  rt::Result<Expr> power(const Expr& b, const Expr& c) {
    OB_TRY(Expr db, diff(b));
    OB_TRY(Expr dc, diff(c));
    // An exponent free of x takes the plain power rule, so no log(b) enters the result: x**3 gives
    // 3 * x**2 * 1.
    if (dc.is_zero()) return make_mul({c, make_pow(b, expr_add2(c, Expr::integer(-1))), std::move(db)});
    // The general rule is b**c * (c'*log(b) + c*b'/b). For 2**x, b' is 0 and c' is 1, which leaves
    // 2**x * log(2).
    Expr inner = expr_add2(make_mul_pair(std::move(dc), make_func(FuncKind::Log, b)),
                           sym_div(make_mul_pair(c, std::move(db)), b));
    return make_mul_pair(make_pow(b, c), std::move(inner));
  }

  const std::string& x_;
  WorkBudget& work_;
};

}  // namespace

rt::Result<Expr> sym_diff(const Expr& e, const std::string& x, WorkBudget& work) {
  return Differentiator(x, work).diff(e);
}

}  // namespace ob::sym
