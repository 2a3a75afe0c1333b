#pragma once
// (s + 2)^4 s^4 and the root search's estimates of its poles: three copies of -2 merged, one
// astray off the real axis, and the four integrators exact. The holds and the pole groups are
// both tested on these very bits.

#include <complex>
#include <vector>

namespace ob::control::testing {

inline const std::vector<double> kQuadruplePoleDen{1, 8, 24, 32, 16, 0, 0, 0, 0};

inline const std::vector<std::complex<double>> kQuadruplePoleEstimates{
    {-1.9999999897221894, -4.6386993198702614e-30},
    {-1.9999999897221894, -4.6386993198702614e-30},
    {-1.9999999897221894, -4.6386993198702614e-30},
    {-1.9998518829775007, 0.00014811065665849807},
    0.0,
    0.0,
    0.0,
    0.0};

}  // namespace ob::control::testing
