#include "numerics/modal_hold.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "framework/fast_paths.h"
#include "numerics/pole_clusters.h"
#include "numerics/power_series.h"

namespace ob::control {
namespace {

using ComplexPolynomial = std::vector<Complex>;  // highest power first

std::vector<double> real_parts(const ComplexPolynomial& p) {
  std::vector<double> out;
  out.reserve(p.size());
  for (Complex c : p) out.push_back(c.real());
  return out;
}

// (lambda0 e^u)^k.
Series exp_power(Complex lambda0, std::size_t k) {
  Series out(kSeriesTerms);
  out[0] = std::pow(lambda0, static_cast<double>(k));
  for (std::size_t j = 1; j < kSeriesTerms; ++j)
    out[j] = out[j - 1] * (static_cast<double>(k) / static_cast<double>(j));
  return out;
}

// phi_k(x0 + u) for k = 1 or 2, phi_k(x) = sum x^i / (i + k)!. Near 0 the coefficients are
// the series' own sums; elsewhere (e^x minus its first k terms) divided k times by x, a
// recurrence that divides by |x0| >= 1 at every step and so never grows an error.
Series phi_series(int k, Complex x0) {
  Series out(kSeriesTerms);
  if (std::abs(x0) < 1.0) {
    for (std::size_t j = 0; j < kSeriesTerms; ++j) {
      Complex term = 1.0;  // C(j + r, j) x0^r / (j + r + k)!, from r = 0
      for (std::size_t i = 2; i <= j + static_cast<std::size_t>(k); ++i) term /= static_cast<double>(i);
      Complex total = 0.0;
      for (std::size_t r = 0; r < 48; ++r) {
        total += term;
        term *= x0 * static_cast<double>(j + r + 1) /
                (static_cast<double>(r + 1) * static_cast<double>(j + r + 1 + k));
      }
      out[j] = total;
    }
  } else {
    // e^(x0 + u) - 1 (- (x0 + u) for k = 2): the first k coefficients carry the subtracted
    // terms, the others are e^x0 / j!.
    const Complex e = std::exp(x0);
    Series numerator(kSeriesTerms);
    Complex tail = e;
    for (std::size_t j = 0; j < kSeriesTerms; ++j) {
      if (j > 0) tail /= static_cast<double>(j);
      numerator[j] = tail;
    }
    numerator[0] -= 1.0;
    if (k == 2) {
      numerator[0] -= x0;
      numerator[1] -= 1.0;
    }
    for (int pass = 0; pass < k; ++pass) {
      Complex previous = 0.0;
      for (std::size_t j = 0; j < kSeriesTerms; ++j) {
        numerator[j] = (numerator[j] - previous) / x0;
        previous = numerator[j];
      }
    }
    out = numerator;
  }
  return out;
}

// The divided difference over the cluster's nodes u_i of the function whose series is f: the sum
// of f_k h_(k - m + 1)(u), h the complete homogeneous symmetric polynomials of the nodes, which
// the factor prod (u - u_i) gives by h_d = -sum over j of factor[m - j] h_(d - j). It is the sum
// over the nodes of f(u_i) / prod (u_i - u_j) when the nodes differ, and stays accurate however
// close they lie.
Complex divided_difference(const Series& f, const PoleCluster& cluster) {
  const std::size_t m = cluster.size();
  Series h(kSeriesTerms, 0.0);
  h[0] = 1.0;
  for (std::size_t d = 1; d < kSeriesTerms; ++d) {
    for (std::size_t j = 1; j <= d && j <= m; ++j) h[d] -= cluster.factor[m - j] * h[d - j];
  }
  Complex total = 0.0;
  for (std::size_t k = m - 1; k < kSeriesTerms; ++k) total += f[k] * h[k - m + 1];
  return total;
}

struct Plant {
  const std::vector<double>& num;
  const std::vector<double>& den;
  const std::vector<PoleCluster>& clusters;
  // Each cluster's prod (z - e^(p_i T)).
  const std::vector<ComplexPolynomial>& exponential_factors;
  double T;
  Hold hold;
};

// A mode's numerator over (z - lambda) in the hold, as series about the cluster's centre x0:
// T phi1(x) for the zero-order hold; T (phi2(x) z + phi1(x) - phi2(x)) for the first-order hold,
// whose (Gamma1 - Gamma2 + Phi Gamma2) and feedthrough C Gamma2 combine so. Both parts are
// positive for every real x, so no part cancels another, however unstable the mode.
struct ModeNumerator {
  Series of_z;
  Series constant;
};

ModeNumerator mode_numerator(Hold hold, Complex x0, double T) {
  const Series phi1 = phi_series(1, x0);
  if (hold == Hold::kZeroOrder) return {Series(kSeriesTerms, 0.0), scaled(phi1, T)};
  const Series phi2 = phi_series(2, x0);
  return {scaled(phi2, T), scaled(sum(phi1, scaled(phi2, -1.0)), T)};
}

// A bound M rho^k on |re| + |im| of a series' k-th coefficient for every k < kSeriesTerms, with
// room for the rounding of the products that form it: |re| + |im| of a product is at most the
// factors' own, and a sum of at most kSeriesTerms terms is at most kSeriesTerms times the largest.
struct Majorant {
  double M = 0.0;
  double rho = 1.0;
};

double size1(Complex z) {
  return std::abs(z.real()) + std::abs(z.imag());
}

// Of a series already formed (rho 1: its largest coefficient); infinite for a NaN or infinity.
Majorant majorant_of(const Series& s) {
  Majorant bound;
  for (Complex z : s) {
    const double size = size1(z);
    if (!(size <= bound.M)) bound.M = std::isnan(size) ? HUGE_VAL : size;
  }
  return bound;
}

Majorant majorant_of_product(Majorant a, Majorant b) {
  return {1.01 * static_cast<double>(kSeriesTerms) * a.M * b.M, std::max(a.rho, b.rho)};
}

// Of the reciprocal of D = [D0, D1] (its other terms zero): r_k = -(D1 r_(k-1)) r_0.
Majorant majorant_of_reciprocal(Complex D0, Complex D1) {
  const double r0 = 1.01 * size1(1.0 / D0);
  return {r0, 1.01 * size1(D1) * r0};
}

// Every coefficient below kSeriesTerms far from overflow.
bool bounded(Majorant m) {
  return m.M * std::pow(std::max(m.rho, 1.0), static_cast<double>(kSeriesTerms - 1)) < 1e290;
}

// The first coefficient of the product a b, as product() forms it.
Complex first_of_product(Complex a, Complex b) {
  Complex c = 0.0;
  if (a != 0.0) c += a * b;
  return c;
}

// cluster_share for a lone pole whose node is exactly its centre (its factor u + 0) among lone
// poles, from the series' first coefficients only, when every coefficient of every series that
// cluster_share forms is provably finite. Its divided differences are then f[0] plus f[k] times
// signed zeros, which leave a sum begun at +0 as it is, and a product's first coefficient depends
// on the factors' first ones alone: the same bits as the whole series. The bound of the series
// comes from majorants of the factors (the other poles' reciprocal distances are geometric).
// Nothing where that is not so: the whole series then decide.
std::optional<ComplexPolynomial> lone_pole_share(const Plant& plant, std::size_t a) {
  const PoleCluster& cluster = plant.clusters[a];
  if (cluster.size() != 1 || cluster.factor[0] != 0.0) return std::nullopt;
  const double T = plant.T;
  const Complex centre = cluster.centre;
  const std::vector<Complex> num(plant.num.begin(), plant.num.end());
  const Series h_start = scaled(series_about(num, centre, T), 1.0 / plant.den[0]);
  Majorant h_bound = majorant_of(h_start);
  if (!bounded(h_bound)) return std::nullopt;
  Complex h = h_start[0];
  ComplexPolynomial others{1.0};
  for (std::size_t b = 0; b < plant.clusters.size(); ++b) {
    if (b == a) continue;
    const PoleCluster& other = plant.clusters[b];
    if (other.size() != 1) return std::nullopt;
    const Series D = distance_series(other, centre, T);
    if (std::any_of(D.begin() + 2, D.end(), [](Complex z) { return z != 0.0; })) return std::nullopt;
    const Majorant reciprocal_bound = majorant_of_reciprocal(D[0], D[1]);
    if (!bounded(reciprocal_bound)) return std::nullopt;
    h_bound = majorant_of_product(h_bound, reciprocal_bound);
    h = first_of_product(h, 1.0 / D[0]);
    others = polynomial_product(others, plant.exponential_factors[b]);
  }
  h *= Complex(std::pow(T, 0.0));
  const Complex x0 = centre * T;
  const ModeNumerator mode = mode_numerator(plant.hold, x0, T);
  const ComplexPolynomial& c = plant.exponential_factors[a];
  const Series q = sum(Series(kSeriesTerms, 0.0), scaled(exp_power(std::exp(x0), 0), c[0]));
  const Majorant q_bound = majorant_of(q);
  for (const Series* part : {&mode.of_z, &mode.constant}) {
    const Majorant part_bound = majorant_of(*part);
    if (!bounded(q_bound) || !bounded(part_bound) ||
        !bounded(majorant_of_product(majorant_of_product(h_bound, part_bound), q_bound)))
      return std::nullopt;
  }
  ComplexPolynomial own(2, 0.0);
  const Complex one = 1.0;
  own[0] += Complex(0.0) + first_of_product(first_of_product(h, mode.of_z[0]), q[0]) * one;
  own[1] += Complex(0.0) + first_of_product(first_of_product(h, mode.constant[0]), q[0]) * one;
  return polynomial_product(others, own);
}

// One cluster's share of the numerator, n + 1 coefficients: the sum over its poles of residue
// times mode numerator times the other factors prod (z - lambda_j). The groups lie apart, so the
// series about the cluster's centre reach over every other group.
ComplexPolynomial cluster_share(const Plant& plant, std::size_t a) {
  if (fast_paths_enabled()) {
    if (std::optional<ComplexPolynomial> share = lone_pole_share(plant, a)) return *share;
  }
  const PoleCluster& cluster = plant.clusters[a];
  const std::size_t m = cluster.size();
  const double T = plant.T;
  const Complex centre = cluster.centre;
  // h(p) = num(p) / (den[0] prod over the other poles (p - p_j)), smooth about the cluster: the
  // residues' function.
  const std::vector<Complex> num(plant.num.begin(), plant.num.end());
  Series h = scaled(series_about(num, centre, T), 1.0 / plant.den[0]);
  ComplexPolynomial others{1.0};
  for (std::size_t b = 0; b < plant.clusters.size(); ++b) {
    if (b == a) continue;
    const PoleCluster& other = plant.clusters[b];
    h = product(h, reciprocal(distance_series(other, centre, T)));
    others = polynomial_product(others, plant.exponential_factors[b]);
  }
  // A divided difference over the nodes in p is T^(m - 1) times the one over the nodes in u.
  h = scaled(h, std::pow(T, static_cast<double>(m - 1)));
  const Complex x0 = centre * T;
  const ModeNumerator mode = mode_numerator(plant.hold, x0, T);
  const Series of_z = product(h, mode.of_z), constant = product(h, mode.constant);
  // Over the cluster's factor prod (z - lambda_i), the member i's product over the other members
  // is sum over l of z^(m - 1 - l) q_l(lambda_i), and lambda_i = lambda0 e^(u_i).
  const std::vector<Series> quotients = exponential_factor_quotients(cluster, T);
  ComplexPolynomial own(m + 1, 0.0);
  for (std::size_t l = 0; l < m; ++l) {
    own[l] += divided_difference(product(of_z, quotients[l]), cluster);
    own[l + 1] += divided_difference(product(constant, quotients[l]), cluster);
  }
  return polynomial_product(others, own);
}

// Whether two exponents, one of them beyond kModalSpread, lie within kModalSpread of each other
// but no two within kSummableGap: such close poles make e^(A T) far from normal, as a multiple
// pole does, while their residues stay moderate enough to be summed one by one. Closer ones are
// left to the groups' own test.
bool close_poles_far_out(const std::vector<Complex>& poles, double T) {
  bool close = false;
  for (std::size_t i = 0; i < poles.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const double distance = std::abs(poles[i] * T - poles[j] * T);
      if (distance < kSummableGap) return false;
      const bool far_out = std::max(std::abs(poles[i] * T), std::abs(poles[j] * T)) > kModalSpread;
      close = close || (far_out && distance < kModalSpread);
    }
  }
  return close;
}

// Whether the poles' exponents p T spread over more than kModalSpread in their real parts.
bool real_parts_spread_widely(const std::vector<Complex>& poles, double T) {
  const auto [low, high] = std::minmax_element(
      poles.begin(), poles.end(), [T](Complex a, Complex b) { return a.real() * T < b.real() * T; });
  return high->real() * T - low->real() * T > kModalSpread;
}

// The recursion over e^(A T) loses digits where the poles' exponents x = p T spread widely in
// their real parts, and where a multiple pole's exponent is large: e^(A T) is then far from a
// normal matrix, its entries by powers of x beyond e^x, and the characteristic polynomial's
// k-th coefficient keeps only about those powers' k-th power of rounding.
bool recursion_loses_digits(const std::vector<Complex>& poles, const std::vector<PoleCluster>& clusters,
                            double T) {
  return real_parts_spread_widely(poles, T) || close_poles_far_out(poles, T) ||
         std::any_of(clusters.begin(), clusters.end(), [T](const PoleCluster& cluster) {
           return cluster.size() > 1 && std::abs(cluster.centre * T) > kModalSpread;
         });
}

}  // namespace

// With x_i = p_i T and lambda_i = e^(x_i), for simple poles with residues r_i, the hold is the
// feedthrough plus the sum over the modes of r_i times the mode's numerator over (z - lambda_i).
// Each sum over the poles of a cluster is a divided difference, taken from Taylor series about
// the cluster's centre and the cluster's factor, so that close or repeated poles need neither
// residues nor their own values.
std::optional<HoldPolynomials> modal_hold(const std::vector<double>& num, const std::vector<double>& den,
                                          const std::vector<Complex>& poles, double T, Hold hold) {
  const std::size_t n = poles.size();
  if (n == 0 || n + 1 != den.size()) return std::nullopt;
  // Lone poles whose real parts spread little leave the recursion as accurate whatever their
  // groups' factors: decided without forming them.
  if (!real_parts_spread_widely(poles, T) && poles_lie_apart(poles, T)) return std::nullopt;
  const std::optional<std::vector<PoleCluster>> clusters = pole_clusters(den, poles, T);
  if (!clusters || !recursion_loses_digits(poles, *clusters, T)) return std::nullopt;
  std::vector<ComplexPolynomial> exponential_factors;
  ComplexPolynomial denz{1.0};
  for (const PoleCluster& cluster : *clusters) {
    exponential_factors.push_back(exponential_factor(cluster, T));
    denz = polynomial_product(denz, exponential_factors.back());
  }
  const Plant plant{num, den, *clusters, exponential_factors, T, hold};
  const Complex feedthrough = num.size() == den.size() ? num[0] / den[0] : 0.0;
  ComplexPolynomial numz(n + 1, 0.0);
  for (std::size_t k = 0; k <= n; ++k) numz[k] = feedthrough * denz[k];
  for (std::size_t a = 0; a < clusters->size(); ++a) {
    const ComplexPolynomial share = cluster_share(plant, a);
    for (std::size_t k = 0; k <= n; ++k) numz[k] += share[k];
  }
  HoldPolynomials result{real_parts(numz), real_parts(denz)};
  // Series of extreme sampling periods can overflow; the recursion then decides.
  for (const std::vector<double>* list : {&result.numz, &result.denz}) {
    if (!std::all_of(list->begin(), list->end(), [](double v) { return std::isfinite(v); }))
      return std::nullopt;
  }
  return result;
}

}  // namespace ob::control
