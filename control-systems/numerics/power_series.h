#pragma once
// Truncated power series with complex coefficients: the Taylor expansions about the centre of a
// group of poles from which the hold equivalents take their divided differences, and the groups
// their factors.

#include <complex>
#include <cstddef>
#include <vector>

namespace ob::control {

using Complex = std::complex<double>;
// Coefficients lowest order first: kSeriesTerms of them, or the first `terms` where a function
// is asked for fewer (its operands then need at least that many).
using Series = std::vector<Complex>;
inline constexpr std::size_t kSeriesTerms = 72;

// The series of a polynomial given lowest power first.
Series series_of(const std::vector<Complex>& lowest_first, std::size_t terms = kSeriesTerms);
// The first `terms` coefficients of a b; product_into writes them into c (neither a nor b),
// reusing its storage.
Series product(const Series& a, const Series& b, std::size_t terms = kSeriesTerms);
void product_into(const Series& a, const Series& b, std::size_t terms, Series& c);
Series sum(Series a, const Series& b);
Series scaled(Series a, Complex factor);
// The first `terms` coefficients of 1 / a, for a[0] != 0.
Series reciprocal(const Series& a, std::size_t terms = kSeriesTerms);
// The series in u of a polynomial given lowest power first in v = u / T; series_in_u_into writes
// it into out, reusing its storage.
Series series_in_u(const std::vector<Complex>& in_v, double T, std::size_t terms = kSeriesTerms);
void series_in_u_into(const std::vector<Complex>& in_v, double T, std::size_t terms, Series& out);
// c(centre + u / T) as a series in u, c a polynomial given highest power first.
Series series_about(const std::vector<Complex>& c, Complex centre, double T);

// The product of two polynomials, both with their coefficients in the same order.
std::vector<Complex> polynomial_product(const std::vector<Complex>& a, const std::vector<Complex>& b);

// p(v + shift), both polynomials lowest power first; taylor_shift_in_place replaces p by it.
std::vector<Complex> taylor_shift(std::vector<Complex> p, Complex shift);
void taylor_shift_in_place(std::vector<Complex>& p, Complex shift);

}  // namespace ob::control
