/*
 * Turns number operands into the forms the operators compute with: read-only GMP views, owned GMP
 * numbers, pairs of doubles for complex arithmetic, or plain doubles. The views borrow the limbs
 * of a big operand and keep a small one inside themselves, so the operand must outlive its view.
 * Conversions that can fail return an empty optional or an error for the operator to pass on.
 */
#include "runtime/numeric_operands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/convert.h"
#include "runtime/euclidean_norm.h"

namespace ob::rt {

IntegerView::IntegerView(const PyValue& integer) {
  if (integer.is(Kind::BigInt)) {
    ptr_ = integer.as_bigint().get_mpz_t();
    return;
  }
  std::int64_t value = integer.as_int();
  // The magnitude without negating the smallest 64-bit value.
  limb_ = value < 0 ? ~static_cast<mp_limb_t>(value) + 1 : static_cast<mp_limb_t>(value);
  // GMP keeps the sign in the size, and zero has size 0: -5 becomes the limb 5 with size -1.
  mp_size_t size = value < 0 ? -1 : (value > 0 ? 1 : 0);
  // local_ now points into this object's own limb_, which is why a view cannot be copied.
  ptr_ = mpz_roinit_n(local_, &limb_, size);
}

RationalView::RationalView(const PyValue& exact) {
  if (exact.is(Kind::Fraction)) {
    ptr_ = exact.as_fraction().get_mpq_t();
    return;
  }
  // A shallow, read-only pair: the integer's limbs over a denominator of one.
  numerator_.emplace(exact);
  *mpq_numref(local_) = *numerator_->get();
  // Neither half is ever cleared: the limbs belong to the operand or to members of the two views,
  // not to GMP's allocator.
  mpz_roinit_n(mpq_denref(local_), &one_, 1);
  ptr_ = local_;
}

BigInt to_bigint(const PyValue& integer) {
  if (integer.is(Kind::BigInt)) return integer.as_bigint();
  return BigInt(static_cast<long>(integer.as_int()));
}

Rational to_rational(const PyValue& exact) {
  if (exact.is(Kind::Fraction)) return exact.as_fraction();
  return Rational(to_bigint(exact));
}

PyValue fraction_value(Rational canonical) {
  auto* payload = new FractionPayload;
  payload->value = std::move(canonical);
  return PyValue::from_payload(Kind::Fraction, payload);
}

std::optional<std::pair<ComplexPair, ComplexPair>> complex_operands(const PyValue& a, const PyValue& b) {
  if (!either_is(a, b, Kind::Complex)) return std::nullopt;
  auto x = value_to_complex(a);
  auto y = value_to_complex(b);
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

Result<ComplexPair> complex_quotient(ComplexPair x, ComplexPair y) {
  if (std::optional<ComplexPair> q = complex_quotient_if_defined(x, y)) return *q;
  return PyError::zero_division();
}

Result<double> complex_magnitude(double re, double im) {
  // Infinity is tested before NaN, so a pair of both has an infinite magnitude.
  if (std::isinf(re) || std::isinf(im)) return std::numeric_limits<double>::infinity();
  if (std::isnan(re) || std::isnan(im)) return std::numeric_limits<double>::quiet_NaN();
  const double parts[2] = {std::fabs(re), std::fabs(im)};
  const double magnitude = euclidean_norm(parts, 2, std::max(parts[0], parts[1]));
  // Both parts are finite by now, so an infinity means the norm itself overflowed, as for two
  // parts of 1.5e308.
  if (std::isinf(magnitude)) return PyError::overflow();
  return magnitude;
}

Result<std::pair<double, double>> both_to_float(const PyValue& a, const PyValue& b) {
  OB_TRY(double x, value_to_float(a));
  OB_TRY(double y, value_to_float(b));
  return std::pair{x, y};
}

}  // namespace ob::rt
