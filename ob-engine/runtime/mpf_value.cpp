/*
 * Builds MPFR numbers from runtime values and decimal text, and turns results back into runtime
 * values. Operands come in through value_to_mpf at the conversion precision, and results leave
 * through make_mpf_value at the thread's precision, as a float when that is below 54 bits. Big
 * integers and both halves of a Fraction pass through mpf_from_decimal, which borrows the thread's
 * constants, so these conversions must not run while a borrow is held.
 */
#include <cctype>
#include <string>

#include "runtime/mpf.h"
#include "runtime/mpf_thread.h"

namespace ob::rt {
namespace {

// The optional is dereferenced untested: get_str yields an optional minus sign and digits, which
// is_decimal_text accepts.
Mpf integer_mpf(const BigInt& value, mpfr_prec_t precision) {
  // Through its full decimal text, as every integer beyond 64 bits reaches an mpf.
  return *mpf_from_decimal(value.get_str(), precision);
}

// Optional sign, digits with an optional point (at least one digit), optional exponent.
bool is_decimal_text(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "." and "+" do not.
  if (count == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Text left over, such as a space or the letters of "nan", refuses the whole string, since
  // mpfr_strtofr would accept some of these forms or stop early without an error.
  return i == text.size();
}

}  // namespace

Mpf::Mpf(const Mpf& other) {
  mpfr_init2(value_, mpfr_get_prec(other.value_));
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

Mpf::Mpf(Mpf&& other) noexcept {
  // The swap leaves the source holding a small but initialized number, so it can still be cleared
  // or assigned.
  mpfr_init2(value_, MPFR_PREC_MIN);
  mpfr_swap(value_, other.value_);
}

const Mpf& value_as_mpf(const PyValue& value) {
  return value.payload_as<MpfPayload>().value;
}

std::optional<Mpf> mpf_from_decimal(std::string_view text, mpfr_prec_t precision) {
  if (!is_decimal_text(text)) return std::nullopt;
  MpfConstantsBorrow constants;
  Mpf result(precision);
  // A string_view need not end in a zero byte, which mpfr_strtofr relies on.
  const std::string terminated(text);
  mpfr_strtofr(result.get(), terminated.c_str(), nullptr, 10, MPFR_RNDN);
  return result;
}

std::optional<Mpf> value_to_mpf(const PyValue& value) {
  const mpfr_prec_t precision = mpf_conversion_precision();
  Mpf result(precision);
  switch (value.kind()) {
    case Kind::Bool:
    // The conversion precision is at least 64 bits, so a 64-bit integer arrives unrounded, as do
    // the 53 bits of a float below.
    case Kind::Int: mpfr_set_si(result.get(), value.as_int(), MPFR_RNDN); return result;
    case Kind::BigInt: return integer_mpf(value.as_bigint(), precision);
    case Kind::Float: mpfr_set_d(result.get(), value.as_float(), MPFR_RNDN); return result;
    case Kind::Fraction: {
      const Mpf numerator = integer_mpf(value.as_fraction().get_num(), precision);
      const Mpf denominator = integer_mpf(value.as_fraction().get_den(), precision);
      mpfr_div(result.get(), numerator.get(), denominator.get(), MPFR_RNDN);
      return result;
    }
    // Keeps the precision it was made with, even if the thread's has changed since.
    case Kind::Mpf: return value_as_mpf(value);
    default: return std::nullopt;
  }
}

PyValue make_mpf(Mpf value) {
  return PyValue::from_payload(Kind::Mpf, new MpfPayload(std::move(value)));
}

PyValue make_mpf_value(const Mpf& result) {
  const std::uint64_t precision = mpf_precision();
  if (precision < 54) return PyValue::from_float(mpf_to_float(result));
  Mpf rounded(static_cast<mpfr_prec_t>(precision));
  mpfr_set(rounded.get(), result.get(), MPFR_RNDN);
  return make_mpf(std::move(rounded));
}

double mpf_to_float(const Mpf& value) {
  (void)mpf_precision();  // the thread's exponent range is set before any rounding
  // A negative zero loses its sign here.
  if (mpfr_zero_p(value.get())) return 0.0;
  // Two roundings, as a 53-bit mantissa scaled by its exponent gives: first to 53 bits with
  // the exponent unbounded, then (in the subnormal range only) to the subnormal's bits.
  Mpf mantissa(53);
  mpfr_set(mantissa.get(), value.get(), MPFR_RNDN);
  return mpfr_get_d(mantissa.get(), MPFR_RNDN);
}

std::optional<Ordering> mpf_cmp(const PyValue& a, const PyValue& b) {
  const std::optional<Mpf> x = value_to_mpf(a);
  const std::optional<Mpf> y = value_to_mpf(b);
  // mpfr_cmp returns 0 for a NaN, which would read as Equal, so NaN is reported as unordered
  // first.
  if (!x || !y || mpfr_nan_p(x->get()) || mpfr_nan_p(y->get())) return std::nullopt;
  const int order = mpfr_cmp(x->get(), y->get());
  if (order < 0) return Ordering::Less;
  return order > 0 ? Ordering::Greater : Ordering::Equal;
}

}  // namespace ob::rt
