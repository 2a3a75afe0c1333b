#pragma once
// e^(A t) and the state of x' = A x + b u at time t, each entry as the tidying of a float matrix shows it
// (entries at most 1e-11 times the largest are 0.0, the others keep 12 significant digits), certified.
//
// A and t are taken as the exact values of their doubles. e^(A t) is the polynomial of degree
// below n in A t whose coefficients are e^x modulo the exact characteristic polynomial of A t
// (numerics/exponential_ring), and the input's term (the integral of e^(A tau) over [0, t]) b u
// is t phi1(A t) b u, the same way; so repeated, clustered and defective eigenvalues are no special
// case. The polynomials are evaluated on Arb's balls with A t exact, and the whole is done again
// at a higher precision until every shown entry is decided by its ball (numerics/shown_balls).
// Where 4096 bits do not decide them, the answer is refused, never shown unproven. Nothing is
// shared between calls.

#include <cstddef>
#include <vector>

#include "runtime/error.h"

namespace ob::control {

// A square matrix of finite doubles, n x n row by row (n at least 1).
struct SquareMatrix {
  std::vector<double> entries;
  std::size_t n = 0;
};

// e^(A t) row by row as shown, for a finite t of either sign. A Value error "the state-transition
// matrix could not be certified for this A and t" where the most bits do not decide it.
rt::Result<std::vector<double>> shown_transition_matrix(const SquareMatrix& A, double t);

// x(t) = e^(A t) x0 + (integral of e^(A tau) over [0, t]) b u as shown, b and x0 of n finite
// entries. A Value error "the state response could not be certified for these inputs" where the
// most bits do not decide it.
rt::Result<std::vector<double>> shown_state_response(const SquareMatrix& A, const std::vector<double>& b,
                                                     const std::vector<double>& x0, double u, double t);

}  // namespace ob::control
