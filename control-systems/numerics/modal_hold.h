#pragma once
// The zero- and first-order hold equivalents of a plant num(s)/den(s) formed from its poles:
// the denominator prod(z - e^(p_i T)) and the numerator as the sum of the modes' contributions.
// e^(A T) of a plant whose poles spread far apart has eigenvalues from e^(-20) to e^(20); its
// characteristic polynomial, formed by a recursion over the matrix in doubles, drowns the small
// coefficients in the large eigenvalues' rounding. From the poles every coefficient is a sum of
// terms of one sign (for real poles), so each keeps its full relative accuracy.

#include <complex>
#include <optional>
#include <vector>

namespace ob::control {

enum class Hold { kZeroOrder, kFirstOrder };

// Coefficient lists, highest power first, each of n + 1 entries; denz is monic.
struct HoldPolynomials {
  std::vector<double> numz;
  std::vector<double> denz;
};

// The hold equivalent from the poles, when the recursion over e^(A T) would lose accuracy (the
// real parts of the poles times T spread over more than kModalSpread, or a multiple pole, or two
// poles within kModalSpread but no closer than 0.1 of each other, times T are larger than that);
// otherwise nothing, and the caller
// takes the recursion, which is then as accurate. Close or repeated poles are taken as groups
// (pole_clusters), each by its factor from den, so that the estimates of a multiple pole need not be exact.
// Nothing too when no grouping serves: the groups' factors do not reproduce den, or groups lie too close
// to be summed apart. num and den are trimmed, with den[0] != 0 and num no longer than den; poles are the
// roots of den, every one finite.
std::optional<HoldPolynomials> modal_hold(const std::vector<double>& num, const std::vector<double>& den,
                                          const std::vector<std::complex<double>>& poles, double T,
                                          Hold hold);

inline constexpr double kModalSpread = 1.0;

}  // namespace ob::control
