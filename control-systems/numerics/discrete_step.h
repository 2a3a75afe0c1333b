#pragma once
// The step response of G(z) = numz(z)/denz(z) at sample k, by its difference equation, decided
// to the digits shown. Run in doubles, the recursion keeps little of a lightly damped or unstable
// response after a few hundred samples, and nothing of one that cancels to a small value; run on
// the numbers given it is exact, since each is a dyadic rational. With d the denominator and n
// its degree, y[j] = A Z[j] / d_0^(j+1) for the dyadic Z[j] = s_j d_0^j - sum_i d_i d_0^(i-1)
// Z[j-i] (s_j the numerator's first min(j, n) + 1 coefficients summed): no division until the
// last. The exact numbers' bits are bounded by the input limits: each sample adds at most the span
// of the doubles' exponents and the weights' mantissas, some 2,100 bits, so y[500] holds about a
// million bits or fewer, and the widest-spread coefficients tried price the recursion at under
// 80 million of a request's 120 million steps. The price is charged before the work, from bounds
// on every number's digits; y[k] is then rounded once on its exact value (a 12-digit tie to even).

#include <vector>

#include "runtime/error.h"

namespace ob::control {

// y[k] for numz no longer than denz, denz[0] != 0, every number finite, 0 <= k: shown to 12
// digits (beyond the doubles infinite, below them the least subnormal with its sign, for the
// range rule to refuse; decided first on balls where they show it, so a value out of range is
// refused for its range before the exact recursion is priced). The work message when the
// recursion's price passes a request's work.
rt::Result<double> shown_discrete_step(const std::vector<double>& numz, const std::vector<double>& denz,
                                       long k, double A);

}  // namespace ob::control
