// Exact fixed point of a Fraction for ".{N}f", rounded half to even.
#include "runtime/format_spec.h"

namespace ob::rt {
namespace {

// Precisions written with more digits than this are left to the float path.
constexpr std::size_t kMaxPrecisionDigits = 16;

// N of a spec ".{digits}f" (one "+" allowed after the point); nothing for any other spec.
std::optional<std::uint64_t> fixed_precision(std::string_view spec) {
  if (spec.size() < 3 || spec.front() != '.' || spec.back() != 'f') return std::nullopt;
  std::string_view digits = spec.substr(1, spec.size() - 2);
  if (digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > kMaxPrecisionDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

std::optional<std::string> format_fraction_fixed(const Rational& value, std::string_view spec) {
  const auto precision = fixed_precision(spec);
  // Beyond the float formatter's limit the exact power of ten would grow without bound;
  // the float path then refuses the precision.
  if (!precision || *precision > kMaxFixedPrecision) return std::nullopt;
  const auto places = static_cast<unsigned long>(*precision);

  BigInt scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, places);
  const Rational scaled = value * scale;
  BigInt q;
  mpz_fdiv_q(q.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  // Compare the remainder f = scaled - q with 1/2 as 2 * (num - q * den) against den.
  const BigInt twice_remainder = 2 * (scaled.get_num() - q * scaled.get_den());
  const int versus_half = cmp(twice_remainder, scaled.get_den());
  if (versus_half > 0 || (versus_half == 0 && mpz_odd_p(q.get_mpz_t()))) ++q;

  const bool negative = sgn(q) < 0 || (sgn(q) == 0 && sgn(value) < 0);
  std::string digits = BigInt(abs(q)).get_str(10);
  if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, ".");
  if (negative) digits.insert(0, "-");
  return digits;
}

}  // namespace ob::rt
