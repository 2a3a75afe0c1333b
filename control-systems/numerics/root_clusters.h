#pragma once
// The roots of an integer polynomial with simple roots, certified as clusters: boxes that are
// proven to hold a stated number of roots and no other root. Arb's Durand-Kerner step, started
// from double-precision estimates (root_estimates), gives the approximations z_i; the polynomial
// divided by its leading coefficient is the characteristic polynomial of diag(z) - w 1^T,
// w_i = q(z_i) / (lead prod_(j != i) (z_i - z_j)), so by Gerschgorin's theorem a connected union
// of k of the disks around z_i - w_i of radius (d - 1) |w_i| that meets no other disk holds
// exactly k roots. The corrections are formed in ball arithmetic, so the boxes hold the disks
// whatever rounding did. Where doubles see every root on the real axis, d disjoint intervals
// around the polished estimates, at whose ends the polynomial's exact signs differ, prove them
// first, each a cluster of one real root. The precision doubles, with the approximations carried
// over, until the caller finds the clusters fine enough: a cluster narrower than what the caller
// needs is not split further.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "runtime/value.h"

namespace ob::control {

struct RootCluster {
  Acb box;    // holds `count` roots of the polynomial and no other root
  int count;  // 1 or more
};

// The precision of the search's first round, in bits; each next round doubles it.
inline constexpr long kFirstRootPrecision = 64;

// Whether cluster i of the clusters (disjoint, their counts adding up to the degree), found at
// the given precision, is fine enough; an error (a refused charge of the work it takes to tell)
// ends the search. A cluster's verdict may rest on the others, which only ever shrink within
// their boxes between two questions about the same set.
using ClusterSettled =
    std::function<rt::Result<bool>(const std::vector<RootCluster>&, std::size_t i, long precision)>;

// The roots of q (degree 1 or more, simple roots, q(0) != 0) as clusters that `settled` accepts
// one by one; a cluster of one root it does not accept yet takes an interval Newton step at twice
// the precision before the search goes on. Each precision's round and each step is charged to
// the request's certified work first (charge_certified_work), and a refusal ends the search.
rt::Result<std::vector<RootCluster>> root_clusters(const fmpz_poly_struct* q, const ClusterSettled& settled);

// The roots of every polynomial in the balls q (degree 1 or more, real), as clusters at
// `precision`: from the estimates of its midpoint polynomial's roots, Durand-Kerner's steps on
// that polynomial and the Gerschgorin boxes formed on the balls, so each cluster holds its count
// of roots of every polynomial in them. One round: the balls' width, not the search, bounds how
// narrow the clusters can be. Nothing where the midpoint polynomial's degree is less or its
// constant coefficient 0 (no estimate starts there). The round is charged first.
rt::Result<std::optional<std::vector<RootCluster>>> ball_root_clusters(const acb_poly_struct* q,
                                                                       slong precision);

}  // namespace ob::control
