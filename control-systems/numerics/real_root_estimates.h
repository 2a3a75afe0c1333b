#pragma once
// Which root estimates of a real polynomial stand for real roots. An estimate on or next to the
// axis is not real for that: a complex pair close to the axis and a double real root blurred by
// rounding are found alike, as two estimates a +- i b or as two copies of one real value, and
// only the polynomial itself tells them apart. Every test is relative to the polynomial's own
// values about each estimate, so a polynomial and its frequency-scaled copies agree, and a root
// far below the largest one is judged by its own neighbourhood.

#include <complex>
#include <vector>

namespace ob::control {

struct RealRoot {
  double point;
  // The point came from the polynomial's local quadratic form: as accurate as the polynomial
  // allows, where a Newton step would divide rounding noise by a slope near zero.
  bool settled;
};

// The real roots among the estimates of the polynomial c (highest power first). Candidates are
// the estimates whose imaginary part is within the radius by which rounding of c can move a
// root there. Two candidates whose real parts lie within that radius of each other are one
// cluster of two roots, decided on the Taylor coefficients t0 + t1 u + t2 u^2 of c about their
// mean (evaluated to double-double accuracy): the two real roots of that quadratic where
// t1^2 - 4 t0 t2 >= 0 (a double root at the mean where t0 = t1 = 0), a complex pair otherwise. A
// candidate left alone is a real root: the complex roots of a real polynomial come in pairs.
std::vector<RealRoot> real_root_estimates(const std::vector<double>& c,
                                          const std::vector<std::complex<double>>& estimates);

}  // namespace ob::control
