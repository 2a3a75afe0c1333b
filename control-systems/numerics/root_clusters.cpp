#include "numerics/root_clusters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace ob::control {
namespace {

constexpr slong kFirstPrecision = 64;

// Durand-Kerner steps per precision: Arb's own choice for its root isolation.
slong steps_per_precision(slong degree, slong precision) {
  return std::min(std::max<slong>(degree, 32), precision);
}

// The steps and the boxes of one round cost about this many products: the search's steps and
// the corrections, d^2 each.
std::uint64_t round_steps(slong degree, slong precision) {
  const auto d = static_cast<std::uint64_t>(degree);
  return (static_cast<std::uint64_t>(steps_per_precision(degree, precision)) + 2) * d * d *
         product_steps(precision);
}

// The search's first points: Bini's, on the circles of the Newton polygon of log2 |q_k| (the
// upper hull), as many on each circle as its edge is long, so that roots of any size are
// reached in a few steps rather than walked to from the unit circle.
void newton_polygon_points(AcbVector& z, const fmpz_poly_struct* q) {
  const slong d = fmpz_poly_degree(q);
  std::vector<slong> hull;
  std::vector<double> height(static_cast<std::size_t>(d + 1));
  for (slong k = 0; k <= d; ++k) {
    const fmpz* c = q->coeffs + k;
    if (fmpz_is_zero(c)) continue;
    slong exponent = 0;
    const double mantissa = fmpz_get_d_2exp(&exponent, c);
    height[k] = std::log2(std::fabs(mantissa)) + static_cast<double>(exponent);
    while (hull.size() >= 2) {
      const slong a = hull[hull.size() - 2], b = hull.back();
      if ((height[b] - height[a]) * static_cast<double>(k - a) >
          (height[k] - height[a]) * static_cast<double>(b - a))
        break;
      hull.pop_back();
    }
    hull.push_back(k);
  }
  slong next = 0;
  for (std::size_t e = 1; e < hull.size(); ++e) {
    const slong width = hull[e] - hull[e - 1];
    const double radius_log2 = (height[hull[e - 1]] - height[hull[e]]) / static_cast<double>(width);
    for (slong j = 0; j < width; ++j, ++next) {
      const double angle = 2.0 * M_PI * static_cast<double>(j) / static_cast<double>(width) + 0.4 + 0.7 * e;
      acb_set_d_d(z[next], std::cos(angle), std::sin(angle));
      acb_mul_2exp_si(z[next], z[next], static_cast<slong>(std::lround(radius_log2)));
    }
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
    mag_t size;
    mag_init(size);
    acb_get_mag(size, z[i]);
    if (mag_is_zero(size)) mag_one(size);
    acb_mul_2exp_si(offset.get(), offset.get(), MAG_EXP(size) - precision / 2);
    mag_clear(size);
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
  mag_t radius;
  mag_init(radius);
  acb_get_mag(radius, w.get());
  mag_mul_ui(radius, radius, static_cast<ulong>(d - 1));
  acb_add_error_mag(box, radius);
  mag_clear(radius);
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
      if (acb_overlaps(boxes[i].get(), boxes[j].get()))
        parent[representative(parent, i)] = representative(parent, j);
  std::vector<RootCluster> clusters;
  std::vector<slong> cluster_of(boxes.size(), -1);
  for (slong i = 0; i < n; ++i) {
    const slong root = representative(parent, i);
    if (cluster_of[root] < 0) {
      cluster_of[root] = static_cast<slong>(clusters.size());
      RootCluster cluster{Acb(), 0};
      acb_set(cluster.box.get(), boxes[i].get());
      clusters.push_back(std::move(cluster));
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

}  // namespace

rt::Result<std::vector<RootCluster>> root_clusters(const fmpz_poly_struct* q,
                                                   const ClustersSettled& settled) {
  const slong d = fmpz_poly_degree(q);
  AcbPoly rounded;
  AcbVector z(d), start(d);
  newton_polygon_points(start, q);
  for (slong precision = kFirstPrecision;; precision *= 2) {
    OB_CHECK(charge_certified_work(round_steps(d, precision)));
    acb_poly_set_fmpz_poly(rounded.get(), q, precision);
    acb_poly_find_roots(z.get(), rounded.get(), start.get(), steps_per_precision(d, precision), precision);
    exact_distinct_points(z, precision);
    std::vector<RootCluster> clusters = clusters_at(rounded.get(), z, precision);
    if (settled(clusters)) return clusters;
    _acb_vec_set(start.get(), z.get(), d);
  }
}

}  // namespace ob::control
