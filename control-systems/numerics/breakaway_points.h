#pragma once
// The breakaway and break-in points of the root locus of K N(s)/D(s), exactly for the numbers
// given: the real roots of the breakaway polynomial of the plant with its common factors
// cancelled, each kept where the gain K = -D/N there is positive.

#include <vector>

#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

struct BreakawayPoint {
  double point;  // the nearest double to the exact point
  double gain;   // the nearest double to the exact gain there
};

// D of degree 1 or more, N not zero. With G = gcd(N, D), M = N/G
// and E = D/G, the candidates are the real roots of M E' - M' E (N D' - N' D without the factor
// G^2 that a cancellation adds), each counted with its multiplicity; a root where E vanishes
// (K = 0, a multiple pole) or M vanishes (a zero of G) is none. Where the exact gain
// K = -E/M is positive, the point is listed, once per multiplicity, ascending by point. A Value
// error where the tightened balls did not decide a gain by the precision that must decide it.
rt::Result<std::vector<BreakawayPoint>> breakaway_points(const ExactPolynomial& N, const ExactPolynomial& D);

}  // namespace ob::control
