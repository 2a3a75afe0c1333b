/*
 * Evaluates +, -, *, / and powers in which an operand is an mpf, and also negation and absolute
 * value. A binary operation converts both operands with value_to_mpf, computes at
 * mpf_working_precision, and hands the result to make_mpf_value, which rounds it again to the
 * thread's precision. The extra working bits keep the first rounding from showing in most final
 * digits. Failures travel back as a PyError inside the Result, and an empty optional tells the
 * caller that the operand kinds belong to another operator.
 */
#include <string>

#include "runtime/mpf.h"
#include "runtime/mpf_thread.h"
#include "runtime/numeric_operands.h"

namespace ob::rt {
namespace {

PyError negative_base_power() {
  return PyError::unsupported("a complex power (mpc) of a negative mpf");
}

// An exponent that is integral and below 1e9 in magnitude: its value; otherwise nothing.
std::optional<long> small_integral_exponent(const Mpf& b) {
  // NaN and the infinities fail mpfr_integer_p, so the conversion below sees finite values only.
  if (!mpfr_integer_p(b.get()) || mpfr_cmpabs_ui(b.get(), 1000000000) >= 0) return std::nullopt;
  return mpfr_get_si(b.get(), MPFR_RNDN);
}

// Raises to the magnitude of n and then takes the reciprocal, so 2 ** -3 goes through 8 to 0.125.
// The caller keeps n below 1e9 in magnitude, so negating it cannot overflow.
Result<Mpf> integer_power(const Mpf& a, long n, mpfr_prec_t w) {
  const bool finite_zero = mpfr_zero_p(a.get());
  if (finite_zero && n < 0) return PyError::zero_division();
  Mpf power(w);
  mpfr_pow_si(power.get(), a.get(), n < 0 ? -n : n, MPFR_RNDN);
  if (n >= 0) return power;
  Mpf reciprocal(w);
  mpfr_ui_div(reciprocal.get(), 1, power.get(), MPFR_RNDN);
  return reciprocal;
}

// A zero base with a positive sign and an exponent that is not a small integer.
Result<Mpf> positive_zero_power(const Mpf& b, mpfr_prec_t w) {
  const bool refused = !mpfr_nan_p(b.get()) && mpfr_sgn(b.get()) < 0;  // finite below 0 or -inf
  if (refused) return PyError::zero_division();
  Mpf zero(w);
  mpfr_set_zero(zero.get(), 1);
  return zero;
}

Result<Mpf> general_power(const Mpf& a, const Mpf& b, mpfr_prec_t w) {
  if (mpfr_zero_p(a.get()) && !mpfr_signbit(a.get())) return positive_zero_power(b, w);
  // The sign bit decides, not a comparison with zero, so -0 and -inf are refused here together
  // with the finite negatives.
  if (!mpfr_nan_p(a.get()) && mpfr_signbit(a.get())) return negative_base_power();
  // Held only around mpfr_pow. A second borrow on the same thread aborts, so nothing that parses a
  // decimal may run in this scope.
  MpfConstantsBorrow constants;
  Mpf power(w);
  mpfr_pow(power.get(), a.get(), b.get(), MPFR_RNDN);
  return power;
}

Result<Mpf> mpf_power(const Mpf& a, const Mpf& b, mpfr_prec_t w) {
  if (std::optional<long> n = small_integral_exponent(b)) return integer_power(a, *n, w);
  return general_power(a, b, w);
}

Result<Mpf> mpf_arithmetic(const Mpf& a, const Mpf& b, std::string_view op) {
  const mpfr_prec_t w = mpf_working_precision();
  Mpf result(w);
  if (op == "+") {
    mpfr_add(result.get(), a.get(), b.get(), MPFR_RNDN);
  } else if (op == "-") {
    mpfr_sub(result.get(), a.get(), b.get(), MPFR_RNDN);
  } else if (op == "*") {
    mpfr_mul(result.get(), a.get(), b.get(), MPFR_RNDN);
  } else if (op == "/") {
    if (mpfr_zero_p(b.get())) return PyError::zero_division();
    mpfr_div(result.get(), a.get(), b.get(), MPFR_RNDN);
  } else {
    // Whatever operator is not one of the four above is taken as a power; the text itself is not
    // checked.
    return mpf_power(a, b, w);
  }
  return result;
}

}  // namespace

std::optional<PyResult> mpf_binary_op(const PyValue& a, const PyValue& b, const char* op) {
  if (!either_is(a, b, Kind::Mpf) || either_is(a, b, Kind::Complex)) return std::nullopt;
  std::optional<Mpf> x = value_to_mpf(a);
  std::optional<Mpf> y = value_to_mpf(b);
  if (!x || !y) return PyResult(PyError::type(std::string("unsupported operand type(s) for ") + op));
  Result<Mpf> result = mpf_arithmetic(*x, *y, op);
  if (!result) return PyResult(std::move(result).error());
  return PyResult(make_mpf_value(result.value()));
}

PyValue mpf_negate(const PyValue& value) {
  Mpf negated = value_as_mpf(value);
  // Exact, because the copy has the precision of its source; rounding to the thread's precision is
  // left to make_mpf_value.
  mpfr_neg(negated.get(), negated.get(), MPFR_RNDN);
  return make_mpf_value(negated);
}

PyValue mpf_abs(const PyValue& value) {
  Mpf magnitude = value_as_mpf(value);
  mpfr_abs(magnitude.get(), magnitude.get(), MPFR_RNDN);
  return make_mpf_value(magnitude);
}

}  // namespace ob::rt
