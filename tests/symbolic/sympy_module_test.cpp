// The symbolic module's functions (N, S, sign, prod, Poly, diff, the elementary functions)
// and the methods of Expr and Poly values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/methods.h"
#include "runtime/work_meter.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace {

// Drives the symbolic module through its two entrances: sympy_call, which finds a function by
// name, and rt::call_method on Expr and Poly values. Results are checked by kind and repr where
// the printed form matters, by structure against a built expression where it does not, and by the
// exact error for refusals. The symbols here are constants shared by the tests. The one piece of
// global state changed is the work meter, which its test saves and restores.
const Expr x = sym("x"), y = sym("y");

PyResult call(const char* name, rt::ValueList args) {
  return sympy_call(name, args);
}
PyValue i(long n) {
  return PyValue::from_int(n);
}

TEST(SympyN, FloatsComplexNanAndErrors) {
  expect_value(call("N", {i(2)}), Kind::Float, "2.0");
  expect_value(call("N", {PyValue::from_rational(Rational(1, 3))}), Kind::Float, "0.3333333333333333");
  expect_value(call("N", {ev(sym_sqrt(num(2)))}), Kind::Float, "1.4142135623730951");
  // A free variable gives a float nan rather than an error, even with an imaginary part beside it.
  expect_value(call("N", {ev(x)}), Kind::Float, "nan");
  expect_value(call("N", {ev(x + sym_sqrt(num(-1)))}), Kind::Float, "nan");
  // Constants whose value is not real give a complex with both parts nan, so the kind tells this
  // case apart from a free variable.
  expect_value(call("N", {ev(sym_sqrt(num(-2)))}), Kind::Complex, "(nan+nanj)");
  expect_value(call("N", {ev(log_(num(-2)))}), Kind::Complex, "(nan+nanj)");
  expect_value(call("N", {ev(fn(FuncKind::Asin, num(2)))}), Kind::Complex, "(nan+nanj)");
  // exp(1000) is beyond the range of a double and becomes inf, not an error.
  expect_value(call("N", {ev(exp_(num(1000)))}), Kind::Float, "inf");
  expect_error(call("N", {str("a")}), PyError::type("cannot use str as an expression"));
  expect_error(call("N", {}), PyError::type("sympy.N() missing an argument"));
}

TEST(SympyS, ValuesPolysAndFormulaTexts) {
  expect_expr(call("S", {i(3)}), num(3));
  // A Poly passes through S without becoming an expression.
  expect_value(call("S", {poly(x + 1, "x")}), Kind::Poly, "Poly(x + 1, x, domain='QQ')");
  expect_error(call("S", {PyValue::none()}), PyError::type("cannot use NoneType as an expression"));
  // S reads a string as a formula, where ^ is a power and 2x a product; N refuses strings.
  expect_expr(call("S", {str("x^2 + 2x")}), x * x + 2 * x);
  expect_error(call("S", {str("theta")}),
               PyError::value("unknown name 'theta' (this capability uses x, y, z, t)"));
}

TEST(SympySign, NumbersConstantsAndRefusals) {
  expect_expr(call("sign", {i(-3)}), num(-1));
  expect_expr(call("sign", {i(0)}), num(0));
  // The sign of a constant expression is decided by its value: pi - 4 is about -0.86.
  expect_expr(call("sign", {ev(Expr::pi() - 4)}), num(-1));
  expect_expr(call("sign", {PyValue::from_float(0.5)}), num(1));
  // A free variable has no known sign, which is unsupported; a string is a type error instead.
  expect_error(call("sign", {ev(x)}), PyError::unsupported("sign"));
  expect_error(call("sign", {str("a")}), PyError::type("sign() of this value"));
}

TEST(SympyProd, ProductsAsExpressions) {
  // The empty product is 1.
  expect_expr(call("prod", {rt::make_list({})}), num(1));
  // The result is an expression even when the factors are plain numbers: 2 * 1/2 gives the Expr 1.
  expect_expr(call("prod", {rt::make_list({i(2), PyValue::from_rational(Rational(1, 2))})}), num(1));
  expect_expr(call("prod", {rt::make_tuple({ev(x), ev(x), i(3)})}), 3 * pw(x, 2));
  // The refusal of the multiplication itself comes through, not an error of prod's own.
  expect_error(call("prod", {rt::make_list({str("a")})}), rt::unsupported_operand("*"));
  expect_error(call("prod", {i(3)}), PyError::type("object is not iterable"));
}

TEST(SympyPoly, CoefficientsGeneratorsAndRefusals) {
  expect_value(call("Poly", {ev(pw(x, 2) + 1), ev(x)}), Kind::Poly, "Poly(x**2 + 1, x, domain='QQ')");
  expect_value(call("Poly", {ev(x * y), ev(x)}), Kind::Poly, "Poly(x*y, x, domain='QQ')");
  // A plain number is accepted as a constant polynomial, and the generator may be given as a
  // string or as a symbol.
  expect_value(call("Poly", {i(3), str("t")}), Kind::Poly, "Poly(3, t, domain='QQ')");
  expect_error(call("Poly", {ev(num(1) / x), str("x")}), PyError::other("PolynomialError"));
  expect_error(call("Poly", {ev(sin_(x)), str("x")}), PyError::other("PolynomialError"));
  expect_error(call("Poly", {ev(x + 1)}), PyError::unsupported("Poly without a generator"));
  // The number 1 is not a variable, so it cannot be a generator.
  expect_error(call("Poly", {ev(x + 1), i(1)}), PyError::type("a variable is expected"));
  // A Poly under another generator is read from its expression, not relabelled.
  expect_value(call("Poly", {poly(x + 1, "x"), str("x")}), Kind::Poly, "Poly(x + 1, x, domain='QQ')");
  expect_value(call("Poly", {poly(x + 1, "x"), str("y")}), Kind::Poly, "Poly(x + 1, y, domain='QQ')");
  const PyValue relabelled = call("Poly", {poly(x + 1, "x"), str("y")}).value();
  // Under y the whole of x + 1 is one constant coefficient, so the degree is 0; keeping the old
  // coefficient list would have given 1.
  expect_value(rt::call_method(relabelled, "degree", {}), Kind::Int, "0");
}

TEST(SympyDiff, DerivativesAndCounts) {
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x)}), 3 * pw(x, 2));
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), i(2)}), 6 * x);
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), i(0)}), pw(x, 3));
  // A negative count acts like zero and returns the expression unchanged.
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), i(-4)}), pw(x, 3));
  // A float count is truncated: 2.9 means two derivatives, 6*x, where three would give 6.
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), PyValue::from_float(2.9)}), 6 * x);
  // A second variable instead of a count continues the differentiation: x*y becomes y, then 1.
  expect_expr(call("diff", {ev(x * y), ev(x), ev(y)}), num(1));
  expect_expr(call("diff", {ev(sin_(pw(x, 2))), ev(x)}), 2 * x * cos_(pw(x, 2)));
  expect_expr(call("diff", {ev(pw(num(2), x)), ev(x)}), pw(num(2), x) * log_(num(2)));
  expect_expr(call("diff", {ev(pw(x, x)), ev(x)}), pw(x, x) * (log_(x) + 1));
  expect_expr(call("diff", {ev(pw(x, 3)), str("x")}), 3 * pw(x, 2));
  expect_error(call("diff", {ev(pw(x, 3))}), PyError::type("diff() needs a variable"));
  expect_error(call("diff", {ev(x), i(1)}), PyError::type("a variable is expected"));
}

TEST(SympyDiff, DerivativesOfEveryFunction) {
  struct Case {
    FuncKind kind;
    const char* derivative;
  };
  // The argument is plain x, so the chain rule adds no factor and each text is the function's own
  // derivative. Since the repr is compared, the order of terms and factors is fixed too.
  const Case cases[] = {
      {FuncKind::Sin, "cos(x)"},
      {FuncKind::Cos, "-sin(x)"},
      {FuncKind::Tan, "tan(x)**2 + 1"},
      {FuncKind::Sec, "tan(x)*sec(x)"},
      {FuncKind::Csc, "-csc(x)*cot(x)"},
      {FuncKind::Cot, "-cot(x)**2 - 1"},
      {FuncKind::Asin, "1/sqrt(-x**2 + 1)"},
      {FuncKind::Acos, "-1/sqrt(-x**2 + 1)"},
      {FuncKind::Atan, "1/(x**2 + 1)"},
      {FuncKind::Sinh, "cosh(x)"},
      {FuncKind::Cosh, "sinh(x)"},
      {FuncKind::Tanh, "-tanh(x)**2 + 1"},
      {FuncKind::Exp, "exp(x)"},
      {FuncKind::Log, "1/x"},
      {FuncKind::Abs, "x/Abs(x)"},
  };
  for (const Case& c : cases) {
    expect_value(call("diff", {ev(fn(c.kind, x)), ev(x)}), Kind::Expr, c.derivative);
  }
}

// A count that would take forever ends at once: derivatives that reach zero or stop changing
// are known from there on, and any other count beyond the bound is refused.
TEST(SympyDiff, HugeCountsEndQuickly) {
  const PyValue huge = PyValue::from_bigint(BigInt("1000000000000"));
  // exp(x) is its own derivative, so the first step already settles every later one.
  expect_expr(call("diff", {ev(exp_(x)), ev(x), huge}), exp_(x));
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), huge}), num(0));
  // 1e300 does not fit any built-in integer type, yet the count is accepted because x**3 reaches
  // zero after four derivatives.
  expect_expr(call("diff", {ev(pw(x, 3)), ev(x), PyValue::from_float(1e300)}), num(0));
  // The derivatives of sin(x) repeat every four steps without vanishing or staying the same, so
  // neither shortcut applies.
  expect_error(call("diff", {ev(sin_(x)), ev(x), huge}),
               PyError::unsupported("a derivative count beyond 10000"));
  // The bound itself is still allowed; 10000 is a multiple of 4, so the result is sin(x) again.
  expect_expr(call("diff", {ev(sin_(x)), ev(x), i(10000)}), sin_(x));
}

TEST(SympyDiff, WorkIsCountedOnTheMeter) {
  // This is a reference to the shared meter, so a full copy is kept to put both steps and limit
  // back.
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  meter.steps = 0;
  meter.limit = 1000;
  // A fatal failure inside expect_error returns only from that helper, so the meter is still
  // restored below.
  expect_error(call("diff", {ev(exp_(pw(x, 2))), ev(x), i(50)}), PyError::unsupported("work limit"));
  meter = saved;
}

TEST(SympyFunctions, ByExactName) {
  expect_value(call("sin", {ev(Expr::pi())}), Kind::Expr, "0");
  expect_value(call("Abs", {i(-2)}), Kind::Expr, "2");
  // The square factor is taken out: 8 is 4*2, which leaves 2*sqrt(2).
  expect_value(call("sqrt", {i(8)}), Kind::Expr, "2*sqrt(2)");
  expect_value(call("log", {ev(Expr::e())}), Kind::Expr, "1");
  // Names are matched with their case: sin and sqrt exist, SIN and Sqrt do not.
  expect_error(call("SIN", {i(1)}), PyError::unsupported("sympy.SIN"));
  expect_error(call("Sqrt", {i(1)}), PyError::unsupported("sympy.Sqrt"));
  expect_error(call("cos", {}), PyError::type("sympy.cos() missing an argument"));
  expect_error(call("exp", {rt::make_list({})}), PyError::type("cannot use list as an expression"));
}

TEST(ExprMethods, SubsHasExpandEvalf) {
  const PyValue e = ev(x + 2 * y);
  expect_expr(rt::call_method(ev(x), "subs", {ev(x), i(2)}), num(2));
  // The replacements are simultaneous: x + 2*y becomes y + 2*x. Applied one after the other, x to
  // y would give 3*y and then 3*x.
  expect_expr(rt::call_method(e, "subs", {rt::make_dict({{ev(x), ev(y)}, {ev(y), ev(x)}})}), 2 * x + y);
  expect_error(rt::call_method(ev(x), "subs", {i(1), i(2)}), PyError::type("a variable is expected"));
  // The float is made exact, so the result is the rational 1/2.
  expect_expr(rt::call_method(ev(x), "subs", {str("x"), PyValue::from_float(0.5)}), frac(1, 2));
  expect_error(rt::call_method(ev(x), "subs", {}), PyError::type(".subs() missing an argument"));
  // A single argument must be a mapping of replacements; no argument at all gives a different
  // error.
  expect_error(rt::call_method(ev(x), "subs", {i(1)}), PyError::type("subs() arguments"));
  expect_value(rt::call_method(e, "has", {ev(y)}), Kind::Bool, "True");
  // The string "x" is not taken as the symbol x here, although diff and subs accept it as a
  // variable.
  expect_value(rt::call_method(e, "has", {ev(x * y), str("x")}), Kind::Bool, "False");
  // Only whole subexpressions match: x*y is part of the flat product 2*x*y*z but not a node of its
  // own.
  expect_value(rt::call_method(ev(2 * x * y * sym("z")), "has", {ev(x * y)}), Kind::Bool, "False");
  expect_value(rt::call_method(e, "has", {}), Kind::Bool, "False");
  expect_value(rt::call_method(ev(pw(x + 1, 2)), "expand", {}), Kind::Expr, "x**2 + 2*x + 1");
  // The requested 30 digits do not raise the precision, as the result is still a double.
  expect_value(rt::call_method(ev(Expr::pi()), "evalf", {i(30)}), Kind::Float, "3.141592653589793");
  expect_value(rt::call_method(e, "as_expr", {}), Kind::Expr, "x + 2*y");
  expect_value(rt::call_method(e, "diff", {ev(y)}), Kind::Expr, "2");
  expect_value(rt::call_method(e, "integrate", {ev(y)}), Kind::Expr, "x*y + y**2");
  expect_error(rt::call_method(e, "simplify", {}), PyError::unsupported("expression method .simplify"));
}

TEST(PolyMethods, RationalPolynomials) {
  // This is 2*(x + 1)**2, so the square-free methods have both a leading factor and a repeated
  // root to find.
  const PyValue p = poly(2 * pw(x, 2) + 4 * x + 2, "x");
  // Without an argument the polynomial's own generator is used; integrate does the same and adds
  // no constant.
  expect_value(rt::call_method(p, "diff", {}), Kind::Poly, "Poly(4*x + 4, x, domain='QQ')");
  expect_value(rt::call_method(p, "integrate", {}), Kind::Poly,
               "Poly(2*x**3/3 + 2*x**2 + 2*x, x, domain='QQ')");
  expect_value(rt::call_method(p, "monic", {}), Kind::Poly, "Poly(x**2 + 2*x + 1, x, domain='QQ')");
  expect_value(rt::call_method(p, "sqf_part", {}), Kind::Poly, "Poly(x + 1, x, domain='QQ')");
  // The leading factor 2 is separate from the monic factors, each paired with its multiplicity.
  expect_value(rt::call_method(p, "sqf_list", {}), Kind::Tuple, "(2, [(Poly(x + 1, x, domain='QQ'), 2)])");
  expect_value(rt::call_method(p, "degree", {}), Kind::Int, "2");
  // The zero polynomial has degree -inf, so callers may get a Float here instead of an Int.
  expect_value(rt::call_method(poly(num(0), "x"), "degree", {}), Kind::Float, "-inf");
  expect_value(rt::call_method(p, "as_expr", {}), Kind::Expr, "2*x**2 + 4*x + 2");
  // Integer and rational points stay exact, 8 + 8 + 2 = 18 and 1/2 + 2 + 2 = 9/2, while a float or
  // pi gives a Float.
  expect_value(rt::call_method(p, "eval", {i(2)}), Kind::Expr, "18");
  expect_value(rt::call_method(p, "eval", {PyValue::from_rational(Rational(1, 2))}), Kind::Expr, "9/2");
  expect_value(rt::call_method(p, "eval", {PyValue::from_float(2.0)}), Kind::Float, "18.0");
  expect_value(rt::call_method(p, "eval", {ev(Expr::pi())}), Kind::Float, "34.30557941653789");
  expect_error(rt::call_method(p, "eval", {ev(x)}), PyError::type("Cannot convert expression to float"));
  expect_error(rt::call_method(p, "eval", {}), PyError::type("eval() needs a point"));
  expect_error(rt::call_method(p, "roots", {}), PyError::unsupported("polynomial method .roots"));
}

TEST(PolyMethods, ExpressionCoefficientsOfferDegreeAndAsExprOnly) {
  // The sqrt(2) coefficient is an expression, not a rational; degree and as_expr still work on it,
  // but diff is refused.
  const PyValue p = poly(sym_sqrt(num(2)) * pw(x, 2) + 1, "x");
  expect_value(rt::call_method(p, "degree", {}), Kind::Int, "2");
  expect_value(rt::call_method(p, "as_expr", {}), Kind::Expr, "sqrt(2)*x**2 + 1");
  expect_error(rt::call_method(p, "diff", {}),
               PyError::unsupported("method .diff of a polynomial with irrational coefficients"));
}

}  // namespace
}  // namespace ob::sym::testing
