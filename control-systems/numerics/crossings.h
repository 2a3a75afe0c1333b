#pragma once
// The frequency-domain searches reduce their questions to real polynomials in the angular
// frequency w and look for the positive real roots of those polynomials; these routines build
// such polynomials, find their crossings and evaluate transfer functions at a point.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "numerics/pid_table.h"
#include "numerics/point_value.h"
#include "runtime/value.h"

namespace ob::control {

// The crossings of the loops' polynomials in w, formed exactly from the numbers of a and b (by
// highest power first): summed in fractions, they neither overflow where the squares of the
// coefficients leave the float range nor blur a root at w = 0 into a small crossing. The
// crossings of a polynomial q are its positive real roots, ascending: the certified roots of q,
// whose nearest doubles the rules read; a root at w = 0 is exact and no crossing. A root whose
// imaginary part exceeds 1e-7 * max(1, |r|) is not real. Two crossings within 1e-7 * max(1, w)
// of each other are refused with "a repeated (tangential) crossing: the result is not well
// defined". When the rules find two crossings coincident, they decide again at each root's own
// scale in place of the floor of 1, which would refuse every loop slow enough. A root beyond the
// float range is the Overflow error.
// The frequencies at which |a(jw)|^2 = weight |b(jw)|^2, each as its exact value shows (the
// finisher of numerics/shown_balls on the certified root, tightened as far as it asks).
rt::PyResult level_crossings(const rt::PyValue& a, const rt::PyValue& b, const rt::PyValue& weight);
// The frequencies at which a(jw) / b(jw) is real: the roots of Im(a(jw) conj b(jw)) that are no
// zero of b(jw) on the axis.
rt::PyResult aligned_crossings(const rt::PyValue& a, const rt::PyValue& b);
// num(s) / den(s) formed exactly (numerics/point_value), each part the nearest double (a float
// for a real s); "the transfer function has a pole at this point" where den(s) is zero, and no
// other point, however near a pole, loses the value's digits or leaves the float range before
// the value does.
rt::PyResult tf_eval(const rt::PyValue& num, const rt::PyValue& den, const rt::PyValue& s);
// The ascending phase-crossover frequencies of the loop num/den: the crossings of
// Im(N(jw) conj D(jw)) at which the loop's value has a negative real part.
rt::PyResult phase_crossings(const rt::PyValue& num, const rt::PyValue& den);
// The name under which the stability procedures call phase_crossings.
rt::PyResult stability_margins_core(const rt::PyValue& num, const rt::PyValue& den);

// A crossing as shown: its frequency, the loop's outputs there and the products of the ultimate
// gain and period where asked for, each decided on its exact value by the finisher, from the
// certified root (never from the frequency's rounded digits). A Value error when the finisher's
// most bits do not decide them.
struct ShownCrossing {
  double w;
  std::vector<double> outputs;
  std::vector<double> products;
};
// The gain crossovers of the loop num/den (|L(jw)| = 1), ascending, each with the outputs of
// L(jw).
rt::Result<std::vector<ShownCrossing>> shown_gain_crossovers(const rt::PyValue& num, const rt::PyValue& den,
                                                             std::span<const QuotientOutput> outputs);
// Whether a(jw) / b(jw) is negative at the crossing at `index` of aligned_crossings(a, b), decided
// at the exact crossing as the phase crossovers are.
rt::Result<bool> aligned_crossing_negative(const rt::PyValue& a, const rt::PyValue& b, std::size_t index);
// The crossing at `index` of aligned_crossings(a, b), with the outputs of a(jw) / b(jw).
rt::Result<ShownCrossing> shown_aligned_crossing(const rt::PyValue& a, const rt::PyValue& b,
                                                 std::size_t index, std::span<const QuotientOutput> outputs);
// The phase crossovers of the loop (phase_crossings), each with the outputs of L(jw) and the
// `products` of Ku = 1 / |L(jw)| and Pu = 2 pi / w there (numerics/pid_table), all decided by one
// finisher's call.
rt::Result<std::vector<ShownCrossing>> shown_phase_crossovers(const rt::PyValue& num, const rt::PyValue& den,
                                                              std::span<const QuotientOutput> outputs,
                                                              std::span<const UltimateProduct> products = {});

}  // namespace ob::control
