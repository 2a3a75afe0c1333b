#pragma once
// The zero- and first-order hold equivalents of a plant num(s)/den(s) sampled every T, every
// coefficient to the accuracy of a double.
//
// With x = s T the plant is N(x)/D(x), D monic, and every function of its state matrix that the
// holds need is a polynomial modulo D (the ring is the controllable canonical form's state space,
// multiplication by x its companion matrix): e^(A T), phi1(A T) and phi2(A T) are e^x, phi1(x)
// and phi2(x) reduced modulo D, C f(A T) B is the coefficient of x^(n-1) of f N mod D, the
// characteristic polynomial of e^(A T) follows from the Faddeev-LeVerrier recursion in that ring,
// and the numerator from the same recursion's elements. The ring is written in powers of
// y = x - c about the poles' mean c (numerics/exponential_ring, on Arb's balls). No pole is
// needed, so repeated and clustered poles are no special case. Where the sums cancel (a plant
// sampled fast, poles spread widely about their mean), each result's radius says how many bits
// are left, and the work is done again at the precision the shown digits ask for, until every
// coefficient's ball decides its 12 shown digits (numerics/shown_balls; a numerator coefficient
// at most 1e-13 of the numerator's largest is 0.0, as every discretization shows it). Where that
// takes more than 4096 bits the result is refused, never returned unproven. Nothing is shared
// between calls: holds run on several threads at once.

#include <vector>

#include "runtime/error.h"

namespace ob::control {

enum class Hold { kZeroOrder, kFirstOrder };

// Coefficient lists, highest power first, each of n + 1 entries; denz is monic.
struct HoldPolynomials {
  std::vector<double> numz;
  std::vector<double> denz;
};

// num and den trimmed, den[0] != 0, num no longer than den, every coefficient finite, T finite and
// positive: else a Value error. A Value error "the hold equivalent could not be certified for this
// plant" where the certified result would need more than the most bits (|pole| T far beyond the
// callers' limit of 20 is one such plant, refused before any work).
rt::Result<HoldPolynomials> hold_equivalent(const std::vector<double>& num, const std::vector<double>& den,
                                            double T, Hold hold);

// `scale` times the unit-step response at t > 0 of the same plant: C Gamma(t) b + D with Gamma(t) the
// integral of e^(F tau) over [0, t], which is t phi1(F t), so D plus the coefficient of x^(n-1) of phi1 N mod
// D with x = s t, the zero-order hold's input term, scaled before it is shown (a rounded unit response scaled
// would be rounded twice), as its ball decides its 12 shown digits (0.0 where it reads as 0.0 as a double).
// The same preconditions; "the step response could not be certified for this plant" in place of the hold's
// refusal.
rt::Result<double> step_response_value(const std::vector<double>& num, const std::vector<double>& den,
                                       double t, double scale = 1.0);

}  // namespace ob::control
