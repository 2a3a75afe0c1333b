#pragma once
// The eigenvalues of a matrix: the characteristic polynomial formed exactly (the entries taken
// as the Fractions their doubles are), its roots as shown_roots certifies and shows them. The
// digits shown are the eigenvalues' own, however ill-conditioned they are. The roots of the
// characteristic polynomial rounded to doubles are not: beside a fast pole the slow ones keep
// only the digits its large coefficients leave them, and close eigenvalues (1 and 1.00000001)
// merge.

#include <vector>

#include "numerics/shown_roots.h"
#include "runtime/value.h"

namespace ob::control {

struct Spectrum {
  rt::PyValue char_poly;               // det(sI - M) in Fractions, highest power first, leading 1
  std::vector<ShownRoot> eigenvalues;  // as shown, each with its modulus
};

// M (n x n, floats or Fractions, n >= 1) taken exactly; its eigenvalues as shown_roots shows the
// roots of its characteristic polynomial: each to its own digits, a real part at most 1e-12 of
// its eigenvalue's modulus shown 0.0, and no eigenvalue shown 0.0 or real for being small beside
// the others, as a pole list's are. The polynomial is shown with them: the Value error "the
// result is out of the floating-point range for these inputs", before any root, when it leaves
// the floats' range.
rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M);

// det(sI - M) of M taken exactly (each entry the Fraction of its double), highest power first,
// leading 1: the polynomial whose roots the eigenvalues are, before any of them is rounded.
rt::PyResult exact_char_poly(const rt::PyValue& M);

// The eigenvalues of M (n x n, n >= 1) as exact_spectrum shows them, with no range test: one
// beyond the float range has infinite parts.
rt::Result<std::vector<ShownRoot>> shown_eigenvalues(const rt::PyValue& M);

// The eigenvalues of M as exact_spectrum shows them, as runtime floats and complex values.
rt::PyResult matrix_eigenvalues(const rt::PyValue& M);

}  // namespace ob::control
