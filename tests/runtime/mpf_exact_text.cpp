/*
 * Converts between an Mpf and a text holding its exact value; parsing picks a precision from the
 * text's length and refuses anything that would need rounding, so values survive the round trip
 * but precisions do not.
 */
#include "mpf_exact_text.h"

#include <cctype>

namespace ob::rt::testing {

std::optional<Mpf> mpf_from_exact_text(std::string_view text) {
  Mpf value(MPFR_PREC_MIN);
  if (text == "nan") return value;
  if (text == "inf" || text == "-inf" || text == "0" || text == "-0") {
    const int sign = text.starts_with("-") ? -1 : 1;
    if (text.ends_with("inf"))
      mpfr_set_inf(value.get(), sign);
    else
      mpfr_set_zero(value.get(), sign);
    return value;
  }
  const std::size_t hex_start = text.find("0x");
  const std::size_t p = text.find('p');
  if (hex_start == std::string_view::npos || p == std::string_view::npos || p <= hex_start + 2)
    return std::nullopt;
  const std::string terminated(text);
  // Four bits per hex digit with the "0x" counted too: "0x1fp-3" gets 16 bits for a 5-bit
  // mantissa.
  Mpf exact(static_cast<mpfr_prec_t>(4 * (p - hex_start)));
  char* end = nullptr;
  const int inexact = mpfr_strtofr(exact.get(), terminated.c_str(), &end, 16, MPFR_RNDN);
  if (inexact != 0 || end != terminated.c_str() + terminated.size()) return std::nullopt;
  return exact;
}

std::string mpf_exact_text(const Mpf& value) {
  mpfr_srcptr x = value.get();
  if (mpfr_nan_p(x)) return "nan";
  const std::string sign = mpfr_signbit(x) ? "-" : "";
  if (mpfr_inf_p(x)) return sign + "inf";
  if (mpfr_zero_p(x)) return sign + "0";
  BigInt mantissa;
  // The mantissa comes back at full width: 1.5 held in 53 bits is 3 * 2**51 with exponent -52, and
  // shifting out the 51 zero bits gives 0x3p-1. Zero has returned above, so a set bit exists.
  mpfr_exp_t exponent = mpfr_get_z_2exp(mantissa.get_mpz_t(), x);
  mantissa = abs(mantissa);
  const mp_bitcnt_t zeros = mpz_scan1(mantissa.get_mpz_t(), 0);
  mantissa >>= zeros;
  exponent += static_cast<mpfr_exp_t>(zeros);
  return sign + "0x" + mantissa.get_str(16) + "p" + std::to_string(exponent);
}

}  // namespace ob::rt::testing
