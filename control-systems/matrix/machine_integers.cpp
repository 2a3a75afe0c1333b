/*
 * Converts between GMP integers and Int128 by way of an unsigned magnitude, with the sign applied
 * separately because GMP's import and export ignore it.
 */
#include "matrix/machine_integers.h"

namespace ob::control {
namespace {

using Magnitude = unsigned __int128;

}  // namespace

std::optional<Int128> machine_integer(const mpz_class& x) {
  // A value of -2^127 has a 128-bit magnitude and is refused too.
  if (mpz_sizeinbase(x.get_mpz_t(), 2) > 127) return std::nullopt;
  Magnitude m = 0;
  mpz_export(&m, nullptr, -1, sizeof(Magnitude), 0, 0, x.get_mpz_t());
  const Int128 value = static_cast<Int128>(m);
  return sgn(x) < 0 ? -value : value;
}

mpz_class gmp_integer(Int128 x) {
  const Magnitude m = magnitude(x);
  mpz_class value;
  mpz_import(value.get_mpz_t(), 1, -1, sizeof(Magnitude), 0, 0, &m);
  if (x < 0) value = -value;
  return value;
}

}  // namespace ob::control
