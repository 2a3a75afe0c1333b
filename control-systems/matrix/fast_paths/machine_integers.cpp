/*
 * Converts 128-bit machine integers to GMP integers and back, through long when the value fits
 * one. mpz_export and mpz_import carry only a magnitude, so the longer path puts the sign back
 * itself.
 */
#include "matrix/fast_paths/machine_integers.h"

#include <limits>

namespace ob::control {
namespace {

using Magnitude = unsigned __int128;

}  // namespace

std::optional<Int128> machine_integer(const mpz_class& x) {
  if (mpz_fits_slong_p(x.get_mpz_t())) return mpz_get_si(x.get_mpz_t());
  // At 127 bits or fewer the magnitude fits the signed type and can be negated; -2^127 needs 128
  // bits and gives nothing.
  if (mpz_sizeinbase(x.get_mpz_t(), 2) > 127) return std::nullopt;
  Magnitude m = 0;
  mpz_export(&m, nullptr, -1, sizeof(Magnitude), 0, 0, x.get_mpz_t());
  const Int128 value = static_cast<Int128>(m);
  return sgn(x) < 0 ? -value : value;
}

std::optional<Int128> machine_integer(const mpq_class& x) {
  if (x.get_den() != 1) return std::nullopt;
  return machine_integer(x.get_num());
}

void set_gmp_integer(mpz_ptr out, Int128 x) {
  if (x >= std::numeric_limits<long>::min() && x <= std::numeric_limits<long>::max()) {
    mpz_set_si(out, static_cast<long>(x));
    return;
  }
  const Magnitude m = magnitude(x);
  mpz_import(out, 1, -1, sizeof(Magnitude), 0, 0, &m);
  if (x < 0) mpz_neg(out, out);
}

mpz_class gmp_integer(Int128 x) {
  mpz_class value;
  set_gmp_integer(value.get_mpz_t(), x);
  return value;
}

}  // namespace ob::control
