#include "numerics/root_clusters.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "numerics/dyadic_integers.h"
#include "numerics/interval_newton.h"
#include "numerics/root_estimates.h"

namespace ob::control {
namespace {

// The sign test's 2 d exact values of d integer products each (the estimates polished in doubles
// before it) come to less than the 3 Durand-Kerner steps (d^2 complex products of four real ones
// each) that the first round then leaves out.
constexpr slong kSignChangeShare = 3;

// Durand-Kerner steps per precision: Arb's own choice for its root isolation.
slong steps_per_precision(slong degree, slong precision) {
  return std::min(std::max<slong>(degree, 32), precision);
}

// The steps and the boxes of one round cost about this many products: the search's steps and
// the boxes' corrections, d^2 each.
std::uint64_t round_steps(slong degree, slong precision) {
  const auto d = static_cast<std::uint64_t>(degree);
  return (static_cast<std::uint64_t>(steps_per_precision(degree, precision)) + 2) * d * d *
         product_steps(precision);
}

// At most `steps` of Arb's Durand-Kerner step at `precision` on the points z (each step leaves
// the size of each point's correction as its radius), stopping as Arb's own search does: once the
// largest correction is below 2^(-precision / 2) of the largest point, one more step, which
// about squares it, is the last. The boxes, not this rule, decide whether the points are good.
void durand_kerner(AcbVector& z, const acb_poly_t q, slong steps, slong precision) {
  Mag largest_point, largest_correction, size;
  for (slong step = 0; step < steps; ++step) {
    mag_zero(largest_point.get());
    for (slong i = 0; i < z.size(); ++i) {
      arf_get_mag(size.get(), arb_midref(acb_realref(z[i])));
      mag_max(largest_point.get(), largest_point.get(), size.get());
      arf_get_mag(size.get(), arb_midref(acb_imagref(z[i])));
      mag_max(largest_point.get(), largest_point.get(), size.get());
    }
    _acb_poly_refine_roots_durand_kerner(z.get(), q->coeffs, q->length, precision);
    mag_zero(largest_correction.get());
    for (slong i = 0; i < z.size(); ++i) {
      mag_max(largest_correction.get(), largest_correction.get(), arb_radref(acb_realref(z[i])));
      mag_max(largest_correction.get(), largest_correction.get(), arb_radref(acb_imagref(z[i])));
    }
    mag_mul_2exp_si(largest_correction.get(), largest_correction.get(), precision / 2);
    if (mag_cmp(largest_correction.get(), largest_point.get()) < 0) steps = std::min(steps, step + 2);
  }
}

// The approximations as exact points (their midpoints), no two equal: a point equal to an
// earlier one moves by 2^(-precision / 2) of its size at an angle of its own, since the
// corrections divide by their differences.
void exact_distinct_points(AcbVector& z, slong precision) {
  Acb offset;
  for (slong i = 0; i < z.size(); ++i) {
    acb_get_mid(z[i], z[i]);
    int equal = 0;
    for (slong j = 0; j < i; ++j) equal += acb_equal(z[i], z[j]);
    if (equal == 0) continue;
    acb_set_d_d(offset.get(), 0.6, 0.8);
    acb_pow_ui(offset.get(), offset.get(), static_cast<ulong>(equal), 53);
    acb_get_mid(offset.get(), offset.get());
    Mag size;
    acb_get_mag(size.get(), z[i]);
    if (mag_is_zero(size.get())) mag_one(size.get());
    acb_mul_2exp_si(offset.get(), offset.get(), MAG_EXP(size.get()) - precision / 2);
    acb_add(z[i], z[i], offset.get(), precision);
    acb_get_mid(z[i], z[i]);
  }
}

// The Gerschgorin box of point i: z_i - w_i widened by (d - 1) |w_i|.
void gerschgorin_box(acb_t box, const acb_poly_t q, const AcbVector& z, slong i, slong precision) {
  const slong d = z.size();
  Acb denominator, difference;
  acb_set(denominator.get(), q->coeffs + d);
  for (slong j = 0; j < d; ++j) {
    if (j == i) continue;
    acb_sub(difference.get(), z[i], z[j], precision);
    acb_mul(denominator.get(), denominator.get(), difference.get(), precision);
  }
  Acb w;
  acb_poly_evaluate(w.get(), q, z[i], precision);
  acb_div(w.get(), w.get(), denominator.get(), precision);
  acb_sub(box, z[i], w.get(), precision);
  Mag radius;
  acb_get_mag(radius.get(), w.get());
  mag_mul_ui(radius.get(), radius.get(), static_cast<ulong>(d - 1));
  acb_add_error_mag(box, radius.get());
}

// Whether the balls x and y meet, as arb_overlaps tells, but without its exact difference of
// the midpoints where a 30-bit one, rounded toward zero, already exceeds the two radii.
bool balls_meet(const arb_struct* x, const arb_struct* y) {
  Arf gap;
  Mag reach;
  arf_sub(gap.get(), arb_midref(x), arb_midref(y), 30, ARF_RND_DOWN);
  mag_add(reach.get(), arb_radref(x), arb_radref(y));
  if (arf_cmpabs_mag(gap.get(), reach.get()) > 0) return false;
  return arb_overlaps(x, y) != 0;
}

bool boxes_meet(const acb_struct* a, const acb_struct* b) {
  return balls_meet(acb_realref(a), acb_realref(b)) && balls_meet(acb_imagref(a), acb_imagref(b));
}

slong representative(std::vector<slong>& parent, slong i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// The connected unions of overlapping boxes, each with the number of boxes in it.
std::vector<RootCluster> overlapping_unions(const std::vector<Acb>& boxes, slong precision) {
  const auto n = static_cast<slong>(boxes.size());
  std::vector<slong> parent(boxes.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (slong i = 0; i < n; ++i)
    for (slong j = i + 1; j < n; ++j)
      if (boxes_meet(boxes[i].get(), boxes[j].get()))
        parent[representative(parent, i)] = representative(parent, j);
  std::vector<RootCluster> clusters;
  clusters.reserve(boxes.size());
  std::vector<slong> cluster_of(boxes.size(), -1);
  for (slong i = 0; i < n; ++i) {
    const slong root = representative(parent, i);
    if (cluster_of[root] < 0) {
      cluster_of[root] = static_cast<slong>(clusters.size());
      clusters.push_back(RootCluster{boxes[i], 1});
      continue;
    }
    RootCluster& cluster = clusters[cluster_of[root]];
    acb_union(cluster.box.get(), cluster.box.get(), boxes[i].get(), precision);
    ++cluster.count;
  }
  return clusters;
}

std::vector<RootCluster> clusters_at(const acb_poly_t q, const AcbVector& z, slong precision) {
  std::vector<Acb> boxes(static_cast<std::size_t>(z.size()));
  for (slong i = 0; i < z.size(); ++i) gerschgorin_box(boxes[i].get(), q, z, i, precision);
  return overlapping_unions(boxes, precision);
}

// A real root's interval from its polished estimate, its ends doubles: the point widened by four
// times its last step and by 2^(8 - precision) of it, then outward to the next doubles. Nothing
// where an end lies beyond the doubles.
struct RealInterval {
  double low;
  double high;
};

std::optional<RealInterval> polished_interval(const PolishedRoot& root, slong precision) {
  Mag size, reach;
  arf_get_mag(size.get(), root.x.get());
  mag_mul_2exp_si(size.get(), size.get(), 8 - precision);
  mag_set_d(reach.get(), 4.0 * root.last_step);
  mag_add(reach.get(), reach.get(), size.get());
  Arf width, end;
  arf_set_mag(width.get(), reach.get());
  arf_sub(end.get(), root.x.get(), width.get(), 53, ARF_RND_FLOOR);
  const double low = arf_get_d(end.get(), ARF_RND_FLOOR);
  arf_add(end.get(), root.x.get(), width.get(), 53, ARF_RND_CEIL);
  const double high = arf_get_d(end.get(), ARF_RND_CEIL);
  if (!std::isfinite(low) || !std::isfinite(high)) return std::nullopt;
  return RealInterval{low, high};
}

// q's coefficients as GMP integers, for its exact signs at doubles: q_k 2^(s (d - k)) for the
// last s asked for, which both ends of an interval mostly share.
struct IntegerCoefficients {
  std::vector<mpz_class> c;        // by ascending power
  std::vector<mpz_class> shifted;  // q_k 2^(s (d - k))
  long shift = -1;
  mpz_class value;
};

IntegerCoefficients integer_coefficients(const fmpz_poly_struct* q) {
  IntegerCoefficients out;
  out.c.resize(static_cast<std::size_t>(fmpz_poly_length(q)));
  out.shifted.resize(out.c.size());
  for (std::size_t k = 0; k < out.c.size(); ++k) fmpz_get_mpz(out.c[k].get_mpz_t(), q->coeffs + k);
  return out;
}

// The sign of q at the double x = m 2^-s (m an integer of 53 bits), exactly: that of
// q(x) 2^(s d) = sum of q_k m^k 2^(s (d - k)), summed by Horner's scheme in integers.
int exact_sign_at(IntegerCoefficients& q, double x) {
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);
  const auto m = static_cast<long>(std::ldexp(fraction, 53));
  const long shift = std::max<long>(53 - static_cast<long>(exponent), 0);
  const long scale = std::max<long>(static_cast<long>(exponent) - 53, 0);  // x = m 2^scale, an integer
  const std::size_t d = q.c.size() - 1;
  if (shift != q.shift) {
    for (std::size_t k = 0; k < d; ++k)
      mpz_mul_2exp(q.shifted[k].get_mpz_t(), q.c[k].get_mpz_t(), static_cast<mp_bitcnt_t>(shift) * (d - k));
    q.shift = shift;
  }
  q.value = q.c[d];
  for (std::size_t k = d; k-- > 0;) {
    mpz_mul_si(q.value.get_mpz_t(), q.value.get_mpz_t(), m);
    if (scale > 0) mpz_mul_2exp(q.value.get_mpz_t(), q.value.get_mpz_t(), static_cast<mp_bitcnt_t>(scale));
    mpz_add(q.value.get_mpz_t(), q.value.get_mpz_t(), q.shifted[k].get_mpz_t());
  }
  return mpz_sgn(q.value.get_mpz_t());
}

// Where doubles tell no estimate from the real axis, every root may be real, and a sign change
// proves each apart for less than the boxes cost: when the intervals around the polished
// estimates are disjoint and q's exact signs at the ends of each differ, each holds a root, and
// the d of them hold all d roots: each is a cluster of one real root. Nothing otherwise.
std::optional<std::vector<RootCluster>> sign_change_clusters(const fmpz_poly_struct* q,
                                                             const std::vector<PolishedRoot>& polished,
                                                             slong precision) {
  IntegerCoefficients exact = integer_coefficients(q);
  std::vector<RealInterval> intervals;
  for (const PolishedRoot& root : polished) {
    const std::optional<RealInterval> interval = polished_interval(root, precision);
    if (!interval) return std::nullopt;
    const int below = exact_sign_at(exact, interval->low);
    if (below == 0 || exact_sign_at(exact, interval->high) != -below) return std::nullopt;
    intervals.push_back(*interval);
  }
  std::ranges::sort(intervals, {}, &RealInterval::low);
  std::vector<RootCluster> clusters;
  clusters.reserve(intervals.size());
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    if (i > 0 && !(intervals[i - 1].high < intervals[i].low)) return std::nullopt;
    RootCluster cluster{Acb(), 1};
    Arf low, high;
    arf_set_d(low.get(), intervals[i].low);
    arf_set_d(high.get(), intervals[i].high);
    arb_set_interval_arf(acb_realref(cluster.box.get()), low.get(), high.get(), precision);
    clusters.push_back(std::move(cluster));
  }
  return clusters;
}

// Cluster i's box (one root) cut down by one interval Newton step at `precision`
// (interval_newton): the box keeps that root and no other. False where q'(box) holds 0. Charged
// to the request's certified work first: two evaluations.
rt::Result<bool> newton_tightened(RootCluster& cluster, const fmpz_poly_struct* q, slong precision) {
  const slong d = fmpz_poly_degree(q);
  OB_CHECK(charge_certified_work(2 * static_cast<std::uint64_t>(d) * product_steps(precision)));
  AcbPoly exact, slope;
  acb_poly_set_fmpz_poly(exact.get(), q, precision);
  acb_poly_derivative(slope.get(), exact.get(), precision);
  return interval_newton_step(exact.get(), slope.get(), cluster.box, precision);
}

// The clusters when `settled` accepts each: those it does not yet, clusters of one root, after
// an interval Newton step at twice the precision (a root near a change of its digits, which the
// next round's steps and boxes would settle for every cluster at many times the price). Nothing
// otherwise.
rt::Result<std::optional<std::vector<RootCluster>>> accepted(std::vector<RootCluster> clusters,
                                                             const fmpz_poly_struct* q,
                                                             const ClusterSettled& settled, slong precision) {
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    OB_TRY(const bool done, settled(clusters, i, precision));
    if (!done) pending.push_back(i);
  }
  for (const std::size_t i : pending) {
    if (clusters[i].count != 1) return std::optional<std::vector<RootCluster>>();
    OB_TRY(const bool tightened, newton_tightened(clusters[i], q, 2 * precision));
    if (!tightened) return std::optional<std::vector<RootCluster>>();
    OB_TRY(const bool done, settled(clusters, i, 2 * precision));
    if (!done) return std::optional<std::vector<RootCluster>>();
  }
  return std::optional<std::vector<RootCluster>>(std::move(clusters));
}

// The clusters after `steps` of the search from z, when `settled` accepts them.
rt::Result<std::optional<std::vector<RootCluster>>> settled_after(slong steps, const fmpz_poly_struct* exact,
                                                                  const acb_poly_t q, AcbVector& z,
                                                                  const ClusterSettled& settled,
                                                                  slong precision) {
  durand_kerner(z, q, steps, precision);
  exact_distinct_points(z, precision);
  return accepted(clusters_at(q, z, precision), exact, settled, precision);
}

// The integer polynomial whose coefficients are the balls' midpoints times a common power of
// two: its roots are the midpoint polynomial's.
FmpzPoly scaled_midpoints(const acb_poly_struct* q) {
  std::vector<const arf_struct*> midpoints;
  for (slong k = 0; k < acb_poly_length(q); ++k) midpoints.push_back(arb_midref(acb_realref(q->coeffs + k)));
  const DyadicIntegers integers = dyadic_integers(midpoints);
  FmpzPoly out;
  for (slong k = 0; k < integers.integers.size(); ++k)
    fmpz_poly_set_coeff_fmpz(out.get(), k, integers.integers[k]);
  return out;
}

}  // namespace

rt::Result<std::optional<std::vector<RootCluster>>> ball_root_clusters(const acb_poly_struct* q,
                                                                       slong precision) {
  const slong d = acb_poly_degree(q);
  const FmpzPoly midpoints = scaled_midpoints(q);
  if (fmpz_poly_degree(midpoints.get()) != d || fmpz_is_zero(midpoints.get()->coeffs))
    return std::optional<std::vector<RootCluster>>();
  OB_CHECK(charge_certified_work(round_steps(d, precision)));
  RootEstimates estimates = root_estimates(midpoints.get());
  AcbPoly centre;
  acb_poly_set_fmpz_poly(centre.get(), midpoints.get(), precision);
  durand_kerner(estimates.points, centre.get(), steps_per_precision(d, precision), precision);
  exact_distinct_points(estimates.points, precision);
  return std::optional(clusters_at(q, estimates.points, precision));
}

rt::Result<std::vector<RootCluster>> root_clusters(const fmpz_poly_struct* q, const ClusterSettled& settled) {
  const slong d = fmpz_poly_degree(q);
  AcbPoly rounded;
  RootEstimates estimates = root_estimates(q);
  AcbVector& z = estimates.points;
  for (slong precision = kFirstRootPrecision;; precision *= 2) {
    OB_CHECK(charge_certified_work(round_steps(d, precision)));
    // The boxes after each batch of steps. At the first precision they are tried early too, where
    // the search may have little left to do: at the estimates themselves where doubles resolve
    // the roots about as far as shown, and after one step from them (a step fewer in all, so
    // that the three sets of boxes stay within the round's price).
    const slong steps = steps_per_precision(d, precision);
    std::vector<slong> batches{steps};
    if (precision == kFirstRootPrecision)
      batches = estimates.fine ? std::vector<slong>{0, 1, steps - 2} : std::vector<slong>{1, steps - 1};
    if (precision == kFirstRootPrecision && estimates.real) {
      batches.back() -= kSignChangeShare;
      if (std::optional<std::vector<RootCluster>> clusters =
              sign_change_clusters(q, estimates.polished, precision)) {
        OB_TRY(std::optional<std::vector<RootCluster>> done,
               accepted(std::move(*clusters), q, settled, precision));
        if (done) return std::move(*done);
      }
    }
    acb_poly_set_fmpz_poly(rounded.get(), q, precision);
    for (const slong batch : batches) {
      OB_TRY(std::optional<std::vector<RootCluster>> clusters,
             settled_after(batch, q, rounded.get(), z, settled, precision));
      if (clusters) return std::move(*clusters);
    }
  }
}

}  // namespace ob::control
