#pragma once
// The eigenvalues of a real square matrix on doubles, by LAPACK's dgeev (balancing, then the
// Hessenberg QR iteration). The method is backward stable: each eigenvalue is exact for a matrix
// within rounding of the given one, whatever the spread of their sizes. The roots of the
// characteristic polynomial are not: its coefficients mix the eigenvalues' products, and beside a
// fast pole the slow ones keep only the digits the large coefficients leave them.

#include <complex>
#include <optional>
#include <vector>

#include "matrix/riccati_doubles.h"

namespace ob::control {

// Every eigenvalue, complex pairs as conjugates, in LAPACK's order; nothing when an entry is not
// finite or the QR iteration did not converge.
std::optional<std::vector<std::complex<double>>> float_eigenvalues(const Matrix& M);

}  // namespace ob::control
