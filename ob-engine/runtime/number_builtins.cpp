/*
 * Implements the numeric conversions and abs() by switching on the kind of the argument. Integers
 * and Fractions stay exact, while an mpf passed to int() goes through a double first. Doubles
 * bound for an integer pass float_to_int_checked, which turns NaN and infinity into Python's
 * errors and truncates, and then float_to_int, which picks a 64-bit or a big integer. Kinds that a
 * switch does not list end in an unsupported-operand error.
 */
#include "runtime/number_builtins.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/float_literal.h"
#include "runtime/convert.h"
#include "runtime/extension_slots.h"
#include "runtime/int_text.h"
#include "runtime/mpf.h"
#include "runtime/numeric_operands.h"
#include "runtime/text_forms.h"

namespace ob::rt {

namespace {

PyResult int_abs(std::int64_t value) {
  if (value >= 0) return PyValue::from_int(value);
  // The smallest 64-bit value has no positive counterpart in 64 bits, so it is widened before the
  // negation and gives 2**63.
  if (value == std::numeric_limits<std::int64_t>::min()) return PyValue::from_bigint(-BigInt(value));
  return PyValue::from_int(-value);
}

// An infinite part wins even over NaN; finite parts use the compensated norm.
PyResult complex_abs(double re, double im) {
  OB_TRY(double magnitude, complex_magnitude(re, im));
  return PyValue::from_float(magnitude);
}

// Truncation is toward zero, so -2.7 gives -2. NaN and infinity must be sorted out first, because
// float_to_int reports both with one different error.
PyResult float_to_int_checked(double x) {
  if (std::isnan(x)) return PyError::value("cannot convert float NaN to integer");
  if (std::isinf(x)) return PyError::overflow();
  return float_to_int(std::trunc(x));
}

PyValue truncated_quotient(const Rational& q) {
  BigInt quotient;
  // Division toward zero, as int() needs: -7/2 gives -3, where a floor would give -4.
  mpz_tdiv_q(quotient.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return PyValue::from_bigint(std::move(quotient));
}

// int() of an Expr reads an exact number exactly and evaluates anything else.
PyResult expr_to_int(const PyValue& value) {
  if (auto exact = extension_slots(value.kind())->exact_number(value)) return truncated_quotient(*exact);
  OB_TRY(double x, value_to_float(value));
  return float_to_int_checked(x);
}

}  // namespace

PyResult float_to_int(double truncated) {
  if (!std::isfinite(truncated)) return PyError::unsupported("an integer beyond 64 bits");
  // The limit lies slightly below 2**63, about 9.223e18, so the cast cannot overflow; the few
  // doubles in between take the big integer path.
  if (std::fabs(truncated) < 9.2e18) return PyValue::from_int(static_cast<std::int64_t>(truncated));
  // Beyond 2**53 every double is an integer: its 53-bit mantissa shifted into place.
  int exponent = 0;
  // frexp leaves a fraction of magnitude at least 0.5 and below 1, so scaling by 2**53 makes it a
  // whole number that fits a long. For 2**64 the fraction is 0.5 and the exponent 65: 2**52
  // shifted left by 12.
  double fraction = std::frexp(truncated, &exponent);
  BigInt value(static_cast<long>(std::ldexp(fraction, 53)));
  // The magnitude is at least 9.2e18 here, so the exponent is 63 or more and the shift count is
  // positive.
  value <<= static_cast<mp_bitcnt_t>(exponent - 53);
  return PyValue::from_bigint(std::move(value));
}

PyResult builtin_abs(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int: return int_abs(value.as_int());
    case Kind::BigInt: return PyValue::from_bigint(abs(value.as_bigint()));
    case Kind::Float: return PyValue::from_float(std::fabs(value.as_float()));
    case Kind::Complex: return complex_abs(value.real(), value.imag());
    case Kind::Fraction: return PyValue::from_rational(abs(value.as_fraction()));
    case Kind::Mpf: return mpf_abs(value);
    default: return unsupported_operand("abs");
  }
}

PyResult builtin_int(const PyValue& value) {
  switch (value.kind()) {
    // Rebuilt rather than returned, so that int(True) is the integer 1 and not a bool.
    case Kind::Bool: return PyValue::from_int(value.as_int());
    case Kind::Int:
    case Kind::BigInt: return value;
    case Kind::Float: return float_to_int_checked(value.as_float());
    case Kind::Fraction: return truncated_quotient(value.as_fraction());
    case Kind::Expr: return expr_to_int(value);
    case Kind::Mpf: {
      OB_TRY(double x, value_to_float(value));
      return float_to_int_checked(x);
    }
    case Kind::Str: return int_from_text(value);
    default: return unsupported_operand("int");
  }
}

PyResult builtin_float(const PyValue& value) {
  if (value.is(Kind::Str)) {
    std::optional<double> x = base::parse_float_literal(value.as_str());
    if (!x) return PyError::value("could not convert string to float: " + value_repr(value));
    return PyValue::from_float(*x);
  }
  OB_TRY(double x, value_to_float(value));
  return PyValue::from_float(x);
}

// The result is x + y * i. The list must hold at least one argument, since the first is read
// without a check.
PyResult builtin_complex(const ValueList& args) {
  auto x = value_to_complex(args[0]);
  if (!x) return unsupported_operand("complex");
  if (args.size() == 1) return PyValue::from_complex(x->first, x->second);
  auto y = value_to_complex(args[1]);
  if (!y) return unsupported_operand("complex");
  // Only a complex argument contributes its imaginary part: nothing is added or subtracted
  // otherwise, which keeps the sign of a zero part.
  double re = x->first;
  double im = y->first;
  // Multiplying y by i moves its imaginary part, negated, into the real part: complex(1+2j, 3+4j)
  // has the real part 1 - 4 = -3 and the imaginary part 3 + 2 = 5.
  if (args[1].is(Kind::Complex)) re -= y->second;
  if (args[0].is(Kind::Complex)) im += x->second;
  return PyValue::from_complex(re, im);
}

}  // namespace ob::rt
