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
  rt::PyValue char_poly;    // det(sI - M) in Fractions, highest power first, leading 1
  rt::PyValue eigenvalues;  // in the reported form below
};

// M (n x n, floats or Fractions, n >= 1) taken exactly; its eigenvalues as shown_roots shows the
// roots of its characteristic polynomial, as runtime floats and complex values. The polynomial
// is shown with them: the Value error "the result is out of the floating-point range for these
// inputs", before any root, when it leaves the floats' range.
rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M);

// det(sI - M) of M taken exactly (each entry the Fraction of its double), highest power first,
// leading 1: the polynomial whose roots the eigenvalues are, before any of them is rounded.
rt::PyResult exact_char_poly(const rt::PyValue& M);

// exact_spectrum(M).eigenvalues.
rt::PyResult matrix_eigenvalues(const rt::PyValue& M);

// max(abs(complex(z)) for z in roots): the spectral radius of a non-empty root list.
rt::PyResult largest_modulus(const rt::PyValue& roots);

}  // namespace ob::control
