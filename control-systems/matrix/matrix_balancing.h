#pragma once
// The diagonal similarity D^-1 M D, D = diag(2^e_i), that brings the rows and columns of a
// square matrix to comparable sizes. The exponential of a companion matrix of poles far from
// 1 rad/s, or of one augmented by a large input column, takes its halvings from a norm that the
// large entries set, and the small ones (which carry the slow modes) drown in the rounding of the
// squarings; the balanced matrix has the same exponential up to that similarity, and powers of
// two scale every entry exactly.

#include <cstddef>
#include <optional>
#include <vector>

namespace ob::control {

// The exponents e_i for the n x n matrix of finite entries given row by row, or nothing when the
// balanced matrix's infinity norm is not at least kBalancingGain times smaller (the matrix is
// then balanced enough, and is taken as it is). Rows and columns are balanced as in
// Parlett-Reinsch, radix 2; a row whose only entries lie on the diagonal (the zero rows of an
// augmented matrix) lets its column shrink to the size of the rest of the matrix, and a column
// likewise its row.
std::optional<std::vector<int>> balancing_exponents(const std::vector<double>& entries, std::size_t n);

inline constexpr double kBalancingGain = 16.0;

}  // namespace ob::control
