#pragma once
// The poles of a plant in groups where they lie close together (a multiple pole, or poles nearly
// so), each group carried by the polynomial whose roots are its poles. A root search places the
// estimates of an m-fold root about eps^(1/m) apart, and the polishing of multiple roots may merge
// some of them and leave one astray off the real axis, so the single estimates, and sums over
// them, are inexact; the group's factor (its poles' symmetric functions) is well determined by
// the denominator, and is taken from it.

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

#include "numerics/power_series.h"

namespace ob::control {

struct PoleCluster {
  // The poles' mean; on the real axis when the group lies across it.
  Complex centre;
  // prod (u - u_i) over the group's poles, u_i = (p_i - centre) T: lowest power first, monic.
  std::vector<Complex> factor;
  // max |u_i| over the root search's estimates.
  double radius = 0.0;
  std::size_t size() const { return factor.size() - 1; }
};

// The poles grouped (exponents p T within a link of kClusterLinks of each other, in chains, the
// first link whose groups serve). Every group has its factor taken from den, divided by the other
// groups' factors about its centre (for a lone pole a Newton step). The groups of a link serve
// when the product of their factors reproduces den within kPoleAgreement of its coefficients'
// terms and every two groups lie apart: their centres at least kSummableGap apart in p T, and
// each group's series about its centre reach past the other (groups_separate). Nothing when no
// link's groups serve (a multiple pole's estimates lie too far apart to be grouped).
// den is trimmed with den[0] != 0, poles are its roots as the root search gave them.
std::optional<std::vector<PoleCluster>> pole_clusters(const std::vector<double>& den,
                                                      const std::vector<Complex>& poles, double T);

// Whether the series about group a's centre converge over the whole of group b, with room for
// a's own spread: 2 radius_a + radius_b at most the centres' distance in p T.
bool series_reach_past(const PoleCluster& a, const PoleCluster& b, double T);

// Whether no two exponents p T lie within the widest link: every group, for every link, is then
// a lone pole.
bool poles_lie_apart(const std::vector<Complex>& poles, double T);

// prod over the group's poles of (at - p_i + u / T), as a series in u (its first `terms`
// coefficients).
Series distance_series(const PoleCluster& cluster, Complex at, double T, std::size_t terms = kSeriesTerms);

// prod over the group's poles of (z - e^(p_i T)), highest power first.
std::vector<Complex> exponential_factor(const PoleCluster& cluster, double T);

// The group's exponential factor c_0 z^m + ... + c_m over (z - y) is the sum over l < m of
// z^(m - 1 - l) q_l(y) when y is one of its roots, q_l(y) = sum over t <= l of c_t y^(l - t): the
// q_l(e^(centre T + u)) as series in u, l = 0 ... m - 1, to the relative accuracy of each
// coefficient.
std::vector<Series> exponential_factor_quotients(const PoleCluster& cluster, double T);

// The estimates of a pole of multiplicity five or more can lie further apart than 0.01 (in p T),
// and those of a seven- or eightfold pole at |p| T above 10 further than 0.5; a wider link is
// tried where the narrower one left such a pole split, so that the factors did not reproduce den.
inline constexpr double kClusterLinks[] = {1e-2, 1e-1, 0.5, 1.0};
inline constexpr double kPoleAgreement = 1e-10;
// Poles closer than this in p T have residues too large to sum one by one. The rounding of den's
// coefficients splits a multiple pole into close simple roots, which a narrow link leaves as lone
// groups that reproduce den: they are taken as one group at a wider link instead.
inline constexpr double kSummableGap = 0.1;

}  // namespace ob::control
