#pragma once
// The zero- and first-order hold equivalents of a plant num(s)/den(s) sampled every T, every
// coefficient to the accuracy of a double.
//
// With x = s T the plant is N(x)/D(x), D monic, and every function of its state matrix that the
// holds need is a polynomial modulo D: e^(A T), phi1(A T) and phi2(A T) are e^x, phi1(x) and
// phi2(x) reduced modulo D (they are taken from e^x modulo x^2 D, whose first two coefficients
// are those of e^x at 0), C f(A T) B is the coefficient of x^(n-1) of f N mod D, the
// characteristic polynomial of e^(A T) follows from the Faddeev-LeVerrier recursion in that
// ring, and the numerator from the same recursion's elements. No pole is needed, so repeated and
// clustered poles are no special case. The work runs on balls (numerics/ball): where the
// recursion cancels (a plant sampled fast loses about (n - 1) log2(1 / (|p| T)) bits, widely
// spread or multiple poles lose others), the bound of each result says how many bits are left,
// and the work is done again at a precision raised by what was missing until every coefficient
// is known to 2^-64 of itself.

#include <vector>

namespace ob::control {

enum class Hold { kZeroOrder, kFirstOrder };

// Coefficient lists, highest power first, each of n + 1 entries; denz is monic.
struct HoldPolynomials {
  std::vector<double> numz;
  std::vector<double> denz;
};

// num and den trimmed, den[0] != 0, num no longer than den, T > 0.
HoldPolynomials hold_equivalent(const std::vector<double>& num, const std::vector<double>& den, double T,
                                Hold hold);

}  // namespace ob::control
