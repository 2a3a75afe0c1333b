/*
 * Works out binary operators and unary minus when an operand is a polynomial or an expression. A
 * polynomial on either side is first tried as polynomial arithmetic; if that gives nothing, both
 * sides become expressions and take the same final step as ordinary expression operands. An empty
 * optional from the entry points means that the operands are of neither kind, while a failed
 * operation is a result that holds an error.
 */
#include "symbolic/symbolic_operands.h"

#include <cstring>

#include "runtime/error.h"
#include "symbolic/canonical.h"
#include "symbolic/expr_value.h"
#include "symbolic/poly_terms.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

bool is(const char* op, const char* text) {
  return std::strcmp(op, text) == 0;
}

Expr apply(const char* op, Expr a, Expr b) {
  if (is(op, "+")) return expr_add2(std::move(a), std::move(b));
  if (is(op, "-")) return expr_sub2(std::move(a), std::move(b));
  if (is(op, "*")) return make_mul_pair(std::move(a), std::move(b));
  // Zero is tested before sym_div is reached, so a zero divisor gives complex infinity whatever a
  // is, zero included.
  if (is(op, "/")) return b.is_zero() ? Expr::complex_infinity() : sym_div(std::move(a), std::move(b));
  return make_pow(std::move(a), std::move(b));
}

// A Poly to a whole power from 0 to 512.
std::optional<std::uint32_t> small_power(const rt::PyValue& exponent) {
  auto e = value_to_exact_expr(exponent);
  if (!e || !e->is_integer()) return std::nullopt;
  const Rational& n = e->number_value();
  // The range is tested on the exact number, so the narrowing below loses nothing. An exponent of
  // -1 or 513 gives nothing here, and the power is then formed from expressions.
  if (sgn(n) < 0 || n > kMaxPolyPower) return std::nullopt;
  return static_cast<std::uint32_t>(n.get_num().get_ui());
}

std::optional<Poly> poly_result(const rt::PyValue& left, const rt::PyValue& right, const char* op) {
  // With two polynomials the left one's generator is used, and both operands are coerced to it.
  const std::string& gen = value_as_poly(left.is(rt::Kind::Poly) ? left : right).gen;
  if (is(op, "**")) {
    if (!left.is(rt::Kind::Poly)) return std::nullopt;
    auto n = small_power(right);
    auto base = poly_coerce(gen, left);
    if (!n || !base) return std::nullopt;
    return poly_pow(*base, *n);
  }
  // A quotient is always formed as an expression, even when the divisor is a number.
  if (is(op, "/")) return std::nullopt;
  auto pa = poly_coerce(gen, left);
  auto pb = poly_coerce(gen, right);
  if (!pa || !pb) return std::nullopt;
  if (is(op, "+")) return poly_add(*pa, *pb);
  if (is(op, "-")) return poly_add(*pa, poly_neg(*pb));
  return poly_mul(*pa, pb->coeffs);
}

rt::PyResult poly_operands(const rt::PyValue& left, const rt::PyValue& right, const char* op) {
  if (auto p = poly_result(left, right, op)) return poly_to_value(std::move(*p));
  OB_TRY(Expr a, value_to_expr(left));
  OB_TRY(Expr b, value_to_expr(right));
  return make_expr_value(apply(op, std::move(a), std::move(b)));
}

rt::PyResult expr_operands(const rt::PyValue& left, const rt::PyValue& right, const char* op) {
  auto a = value_to_exact_expr(left);
  auto b = value_to_exact_expr(right);
  // Any operator not matched above is taken as a power.
  if (!a || !b) return rt::unsupported_operand(op);
  return make_expr_value(apply(op, std::move(*a), std::move(*b)));
}

}  // namespace

std::optional<rt::PyResult> sym_binary_op(const rt::PyValue& left, const rt::PyValue& right, const char* op) {
  // This test comes first so that a polynomial combined with an expression can still give a
  // polynomial.
  if (left.is(rt::Kind::Poly) || right.is(rt::Kind::Poly)) return poly_operands(left, right, op);
  if (left.is(rt::Kind::Expr) || right.is(rt::Kind::Expr)) return expr_operands(left, right, op);
  return std::nullopt;
}

std::optional<rt::PyResult> sym_negate(const rt::PyValue& value) {
  if (value.is(rt::Kind::Expr)) return rt::PyResult(make_expr_value(sym_neg(value_as_expr(value))));
  if (!value.is(rt::Kind::Poly)) return std::nullopt;
  const Poly& p = value_as_poly(value);
  // Expression coefficients are not negated in place: the whole polynomial becomes an expression,
  // and so does the result.
  if (p.has_expr_coeffs()) return rt::PyResult(make_expr_value(sym_neg(poly_as_expr(p))));
  return rt::PyResult(poly_to_value(poly_neg(p)));
}

}  // namespace ob::sym
