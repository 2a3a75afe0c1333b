#pragma once
// The real parts of a polynomial's roots decided exactly, never read from the roots as shown: a
// real part below 1e-12 of its root's modulus is shown 0.0 whichever side of the imaginary axis
// it lies on. Each root is certified (certified_roots) until its box lies on one side of the axis,
// or it is proven to lie on it exactly: its box alone among the clusters and every root in it
// with real part 0 (roots_on_line). Every stability verdict on a polynomial, every count of
// roots right of the axis and every largest real part the program shows comes from here.

#include "numerics/exact_polynomial.h"
#include "runtime/error.h"

namespace ob::control {

// The roots of a polynomial by side of the imaginary axis, counted with multiplicity; the origin
// is on the axis.
struct AxisSides {
  long left = 0;
  long on_axis = 0;
  long right = 0;
  bool axis_roots_simple = true;
};

// p of degree 1 or more. A Value error when certifying its roots would take more work than a
// request may.
rt::Result<AxisSides> axis_sides(const ExactPolynomial& p);

// Stable: every root strictly left of the axis (Routh's array on the exact coefficients, no root
// needed). Marginal: none right of it and those on it simple. Unstable otherwise.
enum class AxisVerdict { Stable, Marginal, Unstable };
rt::Result<AxisVerdict> axis_verdict(const ExactPolynomial& p);

// The largest real part of p's roots (degree 1 or more) to its own 12 significant digits, as
// round12 shows it, no zero rule applied: a root a hair off the axis shows how far; only a root
// exactly on the axis, with none right of it, shows 0.0.
rt::Result<double> shown_largest_real_part(const ExactPolynomial& p);

}  // namespace ob::control
