#pragma once
// The roots of a polynomial with rational coefficients that lie exactly on a line parallel to an
// axis, counted exactly: the point z(t) = value + i t (real part fixed) or t + i value (imaginary
// part fixed) is a root exactly when the real and imaginary parts of q(z(t)), polynomials in t
// with rational coefficients, both vanish at the real number t, that is when t is a real root of
// their greatest common divisor; Sturm's sequence counts those in an interval. This decides a
// part that lies on a rounding tie, where no enclosure of the root can.

#include <cstddef>
#include <vector>

#include "numerics/exact_polynomial.h"
#include "numerics/root_clusters.h"
#include "runtime/error.h"

namespace ob::control {

enum class FixedPart { real, imaginary };

// The roots of q (simple roots, degree 1 or more) whose `part` is exactly `value` and whose other
// part lies in [lo, hi], charged to the request's certified work before it runs (its refusal is
// the result).
rt::Result<int> roots_on_line(const ExactPolynomial& q, FixedPart part, const rt::Rational& value,
                              const rt::Rational& lo, const rt::Rational& hi);

// Whether every root in cluster i of q's clusters has its `part` exactly `value`: the box meets
// no other cluster's (a union's box may reach over another's roots), `value` lies in that part of
// it, and the roots of q on the line through the box are as many as the cluster holds.
rt::Result<bool> cluster_on_line(const ExactPolynomial& q, const std::vector<RootCluster>& clusters,
                                 std::size_t i, FixedPart part, const rt::Rational& value);

}  // namespace ob::control
