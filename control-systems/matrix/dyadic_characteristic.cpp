#include "matrix/dyadic_characteristic.h"

#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>

#include <algorithm>

namespace ob::control {

ArbVector dyadic_characteristic_polynomial(const ArbVector& M, slong n) {
  // Each entry m 2^e with m odd, and g the least e.
  const slong count = n * n;
  FmpzVector mantissas(count), exponents(count);
  slong g = WORD_MAX;
  for (slong i = 0; i < count; ++i) {
    arf_get_fmpz_2exp(mantissas[i], exponents[i], arb_midref(M[i]));
    if (!fmpz_is_zero(mantissas[i])) g = std::min(g, fmpz_get_si(exponents[i]));
  }
  if (g == WORD_MAX) g = 0;
  FmpzMatrix Z(n, n);
  for (slong i = 0; i < count; ++i) {
    if (fmpz_is_zero(mantissas[i])) continue;
    fmpz_mul_2exp(Z.at(i / n, i % n), mantissas[i], static_cast<ulong>(fmpz_get_si(exponents[i]) - g));
  }
  FmpzPoly p;
  fmpz_mat_charpoly_berkowitz(p.get(), Z.get());
  ArbVector out(n + 1);
  for (slong k = 0; k <= n; ++k) {
    arb_set_fmpz(out[k], fmpz_poly_get_coeff_ptr(p.get(), k));
    arb_mul_2exp_si(out[k], out[k], g * (n - k));
  }
  return out;
}

}  // namespace ob::control
