#pragma once
// The peak over frequency of a ratio of two magnitudes, |A(jw)| / |B(jw)|: the peak gain of a
// transfer function and the peak of a loop's sensitivity both reduce to it. The squared
// magnitudes are formed exactly as polynomials in u = w^2 from the numbers given, the stationary
// points are the certified positive roots of their exact stationarity polynomial, the peak is
// the one whose value is largest in their exact order (numerics/ratio_values), and its numbers
// are evaluated in balls at its root, tightened until they carry their digits (a number that is
// exactly a 12-digit tie settled on its exact value): however sharp the peak, no rounding of a
// polynomial moves a stationary point or its value.

#include <optional>

#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

// Each number as its exact value shows (numerics/shown_balls): the peak, 20 log10 of it and its
// inverse (none where the peak is 0), and its frequency.
struct RatioPeak {
  rt::PyValue value;  // |A(jw)| / |B(jw)|
  std::optional<double> value_db, inverse;
  rt::PyValue w;
  // The peak to a double's rounding, not to its shown 12 digits: for comparisons finer than those.
  double unrounded = 0.0;
};

// The largest |A(jw)| / |B(jw)| among w = 0 and the positive stationary points of the ratio, the
// lowest frequency kept among exactly equal values. B without roots on the
// imaginary axis but for one at 0, which fails with ZeroDivision at w = 0. A supremum approached only as w
// grows without bound is not among them. A stationary point where A(jw) = 0 has the value 0 and is never the
// peak. A Value error where the balls did not carry the value's digits by the precision that must carry them.
rt::Result<RatioPeak> peak_of_ratio(const ExactPolynomial& A, const ExactPolynomial& B);

}  // namespace ob::control
