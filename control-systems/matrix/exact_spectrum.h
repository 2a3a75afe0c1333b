#pragma once
// The eigenvalues of a matrix, the one routine behind every eigenvalue the procedures report or
// test: the characteristic polynomial is formed exactly (the entries taken as the Fractions
// their doubles are), its roots at the origin are counted exactly, its square-free factors are
// split off exactly (so a repeated eigenvalue is repeated, not a cluster), and each factor's
// roots are found on MPFR floats with disks proven to hold them (certified_roots). The digits
// shown are the eigenvalues' own, however ill-conditioned they are and whichever LAPACK the
// program runs on. The roots of the characteristic polynomial rounded to doubles are not: beside
// a fast pole the slow ones keep only the digits its large coefficients leave them, and close
// eigenvalues (1 and 1.00000001) merge.

#include <vector>

#include "matrix/squarefree_factors.h"
#include "runtime/value.h"

namespace ob::control {

struct Spectrum {
  rt::PyValue char_poly;    // det(sI - M) in Fractions, highest power first, leading 1
  rt::PyValue eigenvalues;  // in the reported form below
};

// M (n x n, floats or Fractions, n >= 1) taken exactly. The eigenvalues come counted with
// multiplicity in the form of `roots`: a real eigenvalue as a float, a complex one as a complex
// value in an exact conjugate pair, each part rounded to 12 significant digits from the certified
// value, ascending by (real part, imaginary part). A part below 1e-12 of the eigenvalue's modulus
// lies past its twelfth digit and is shown as 0.0 (so a pair on the imaginary axis has the real
// part 0.0, and a pair that close to the real axis shows as two real eigenvalues); an eigenvalue
// 0.0 is an exact root at the origin.
rt::Result<Spectrum> exact_spectrum(const rt::PyValue& M);

// exact_spectrum(M).eigenvalues.
rt::PyResult matrix_eigenvalues(const rt::PyValue& M);

// An eigenvalue as shown: its parts rounded to 12 significant digits; `complex` for a member of
// a conjugate pair.
struct ShownEigenvalue {
  double re;
  double im;
  bool complex;
};
// The eigenvalues of a matrix whose characteristic polynomial is p (ascending powers, degree 1
// or more), as exact_spectrum shows them, in the same order; for callers that hold p on typed
// numbers rather than as runtime values.
rt::Result<std::vector<ShownEigenvalue>> shown_roots(RationalPolynomial p);

// max(complex(z).real for z in roots): the stability margin of a non-empty root list.
rt::PyResult largest_real_part(const rt::PyValue& roots);
// max(abs(complex(z)) for z in roots): the spectral radius of a non-empty root list.
rt::PyResult largest_modulus(const rt::PyValue& roots);

}  // namespace ob::control
