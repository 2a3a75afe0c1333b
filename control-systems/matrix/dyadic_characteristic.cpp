/*
 * Scales the matrix to integers, takes the characteristic polynomial there with FLINT, and scales
 * each coefficient back by a power of two, so nothing is rounded.
 */
#include "matrix/dyadic_characteristic.h"

#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>

#include <vector>

#include "numerics/dyadic_integers.h"

namespace ob::control {

ArbVector dyadic_characteristic_polynomial(const ArbVector& M, slong n) {
  std::vector<const arf_struct*> entries;
  // Only midpoints are read, so the entries must have zero radius.
  for (slong i = 0; i < n * n; ++i) entries.push_back(arb_midref(M[i]));
  const DyadicIntegers Z = dyadic_integers(entries);
  FmpzMatrix integers(n, n);
  for (slong i = 0; i < n * n; ++i) fmpz_set(integers.at(i / n, i % n), Z.integers[i]);
  FmpzPoly p;
  fmpz_mat_charpoly_berkowitz(p.get(), integers.get());
  ArbVector out(n + 1);
  for (slong k = 0; k <= n; ++k) {
    arb_set_fmpz(out[k], fmpz_poly_get_coeff_ptr(p.get(), k));
    // With n = 2 and exponent -1 the constant term is scaled by 2^-2, the x term by 2^-1 and the
    // leading 1 not at all.
    arb_mul_2exp_si(out[k], out[k], Z.exponent * (n - k));
  }
  return out;
}

}  // namespace ob::control
