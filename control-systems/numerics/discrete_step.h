#pragma once
// The step response of G(z) = numz(z)/denz(z) at sample k, by its difference equation, decided
// to the digits shown. Run in doubles, the recursion keeps little of a lightly damped or unstable
// response after a few hundred samples, and nothing of one that cancels to a small value; run on
// the numbers given it is exact, since each is a dyadic rational. With d the denominator and n
// its degree, y[j] = A Z[j] / d_0^(j+1) for the integers-like Z[j] = s_j d_0^j - sum_i d_i d_0^(i-1)
// Z[j-i] (s_j the numerator's first min(j, n) + 1 coefficients summed): no division until the
// last. Where the exact numbers' bits, bounded before the work, fit a request's work, the
// recursion runs exactly and y[k] is rounded once on its exact value (a 12-digit tie to even);
// else it runs on balls at the precision the finisher asks for (numerics/shown_balls).

#include <vector>

#include "runtime/error.h"

namespace ob::control {

// y[k] for numz no longer than denz, denz[0] != 0, every number finite, 0 <= k: shown to 12
// digits (beyond the doubles infinite, below them the least subnormal with its sign, for the
// range rule to refuse). A Value error when neither route decides within a request's work.
rt::Result<double> shown_discrete_step(const std::vector<double>& numz, const std::vector<double>& denz,
                                       long k, double A);

}  // namespace ob::control
