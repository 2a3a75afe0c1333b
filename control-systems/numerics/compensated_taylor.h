#pragma once
// The Taylor coefficients of a real polynomial about a complex point, each to about the rounding
// of its own size. Near a multiple root the low coefficients are tiny against the terms that form
// them, and in plain floating point they would keep only the terms' rounding; here every term
// is carried as an unevaluated sum of two doubles (error-free products by fused multiply-add),
// so that they lose nothing until the final rounding.

#include <complex>
#include <cstddef>
#include <vector>

namespace ob::control {

// c(centre + v) = sum over j of out[j] v^j, for c given highest power first: the first `terms`
// coefficients, at most c.size(); each is the same whatever `terms`.
std::vector<std::complex<double>> compensated_taylor(const std::vector<double>& c,
                                                     std::complex<double> centre, std::size_t terms);

}  // namespace ob::control
