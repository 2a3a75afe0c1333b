#pragma once
// The DC gain and the final value of a step response, for a continuous G(s) (evaluated at
// s = 0) and for a discrete G(z) (evaluated at z = 1). The twins share every step and differ only
// in the DC point: how a polynomial is evaluated there, how the stability region is tested (the
// largest real part of the poles as shown below 0, or their largest modulus below 1) and their
// refusal texts. The steps serve the final-value theorem and the
// static error constants too, which first take the factors s out of num and den.

#include <string_view>

#include "runtime/value.h"

namespace ob::control {

enum class DcPoint { Continuous, Discrete };

// The tidied dict {"dc_gain", "final_value"} of num/den under a step of size A, refusing a pole
// at the DC point and a system that is not stable.
rt::PyResult dc_gain_and_final_value(const rt::PyValue& num, const rt::PyValue& den, const rt::PyValue& A,
                                     DcPoint point);

// num(dc) / den(dc) exactly, for a den that does not vanish there: a float quotient rounds,
// and the value built on it (1 + Kp) can cancel that rounding into its leading digits.
rt::Result<rt::Rational> gain_at_dc_point(const rt::PyValue& num, const rt::PyValue& den, DcPoint point);

// The refusal unless every root of den (degree 1 or more) lies in the point's stability region:
// left of the imaginary axis, or inside the unit circle, as the roots are reported (root_list).
rt::Status require_stable(const rt::PyValue& den, DcPoint point, std::string_view refusal);

// num = s^num_zeros num_r(s) and den = s^den_zeros den_r(s): the trailing zero coefficients
// counted and removed, as count_zero_roots does; the counts are runtime ints.
struct OriginFactors {
  rt::PyValue num_r;
  rt::PyValue num_zeros;
  rt::PyValue den_r;
  rt::PyValue den_zeros;
};
rt::Result<OriginFactors> split_origin_factors(const rt::PyValue& num, const rt::PyValue& den);

}  // namespace ob::control
