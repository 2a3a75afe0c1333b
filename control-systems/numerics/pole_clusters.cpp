#include "numerics/pole_clusters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "numerics/compensated_taylor.h"
#include "numerics/wide_double.h"

namespace ob::control {
namespace {

using Polynomial = std::vector<Complex>;  // lowest power first

// Passes over the groups' factors. The first divides by factors formed from the estimates; what
// their error leaves in a group's factor is of second order in the group's radius against its
// distance from the others, so two passes settle every factor and the third confirms it.
constexpr int kFactorPasses = 3;

constexpr double kWidestLink = std::ranges::max(kClusterLinks);

// prod (v - roots[j]).
Polynomial with_roots(const std::vector<Complex>& roots) {
  Polynomial p{1.0};
  for (Complex root : roots) {
    p.insert(p.begin(), 0.0);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) p[k] -= root * p[k + 1];
  }
  return p;
}

bool linked(Complex p, Complex q, double T, double link) {
  return std::abs(p * T - q * T) < link;
}

// Poles whose exponents lie within `link` of each other, linked in chains.
std::vector<std::vector<std::size_t>> chains_of(const std::vector<Complex>& poles, double T, double link) {
  const std::size_t n = poles.size();
  std::vector<std::size_t> label(n);
  for (std::size_t i = 0; i < n; ++i) label[i] = i;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (!linked(poles[i], poles[j], T, link)) continue;
      const std::size_t from = label[i], to = label[j];
      for (std::size_t& l : label) {
        if (l == from) l = to;
      }
    }
  }
  std::vector<std::vector<std::size_t>> chains;
  for (std::size_t i = 0; i < n; ++i) {
    if (label[i] != i) continue;
    chains.emplace_back();
    for (std::size_t j = 0; j < n; ++j) {
      if (label[j] == i) chains.back().push_back(j);
    }
  }
  return chains;
}

// Whether the mirror image of every member lies within `link` of a member: the group is
// then its own conjugate, its factor real about a real centre.
bool lies_across_the_real_axis(const std::vector<Complex>& poles, const std::vector<std::size_t>& members,
                               double T, double link) {
  return std::all_of(members.begin(), members.end(), [&](std::size_t i) {
    return std::any_of(members.begin(), members.end(), [&](std::size_t j) {
      return std::abs(std::conj(poles[i]) * T - poles[j] * T) < link;
    });
  });
}

// The group as the estimates give it.
PoleCluster cluster_of(const std::vector<Complex>& poles, const std::vector<std::size_t>& members, double T,
                       double link) {
  PoleCluster cluster;
  for (std::size_t i : members) cluster.centre += poles[i] / static_cast<double>(members.size());
  if (members.size() > 1 && lies_across_the_real_axis(poles, members, T, link))
    cluster.centre = cluster.centre.real();
  std::vector<Complex> nodes;
  for (std::size_t i : members) {
    nodes.push_back((poles[i] - cluster.centre) * T);
    cluster.radius = std::max(cluster.radius, std::abs(nodes.back()));
  }
  cluster.factor = with_roots(nodes);
  return cluster;
}

// prod (v - v_i) over the group's poles, v_i = p_i - centre.
Polynomial factor_in_p(const PoleCluster& cluster, double T) {
  const std::size_t m = cluster.size();
  Polynomial p = cluster.factor;
  for (std::size_t j = 0; j < m; ++j) p[j] *= std::pow(T, static_cast<double>(j) - static_cast<double>(m));
  return p;
}

bool same_bits(Complex x, Complex y) {
  return std::bit_cast<std::uint64_t>(x.real()) == std::bit_cast<std::uint64_t>(y.real()) &&
         std::bit_cast<std::uint64_t>(x.imag()) == std::bit_cast<std::uint64_t>(y.imag());
}

bool same_bits(const Polynomial& x, const Polynomial& y) {
  return std::ranges::equal(x, y, [](Complex u, Complex v) { return same_bits(u, v); });
}

// What taking a group's factor did: whether its centre or factor changed in any bit, and the
// size of the move its radius grew by.
struct FactorStep {
  bool changed = false;
  double move = 0.0;
};

// The passes that take each group's factor from den with the other groups' factors as they
// stand. Each group's factor in p is kept beside it, formed again only when the group changes,
// and the series of the other groups' distances are formed in buffers kept from group to group.
class FactorPasses {
 public:
  FactorPasses(std::vector<PoleCluster>& clusters, const std::vector<double>& den, double T)
      : clusters_(clusters), den_(den), T_(T) {
    for (const PoleCluster& cluster : clusters_) in_p_.push_back(factor_in_p(cluster, T_));
  }

  // kFactorPasses passes over every group. A pass that changes no group's centre or factor in
  // any bit is repeated exactly by every later one (a pass reads nothing else), so those only
  // add its moves to the radii again.
  void run() {
    std::vector<FactorStep> steps(clusters_.size());
    for (int pass = 0; pass < kFactorPasses; ++pass) {
      for (std::size_t a = 0; a < clusters_.size(); ++a) steps[a] = take_factor(a);
      if (std::ranges::none_of(steps, &FactorStep::changed)) {
        for (int repeat = pass + 1; repeat < kFactorPasses; ++repeat) {
          for (std::size_t a = 0; a < clusters_.size(); ++a) clusters_[a].radius += steps[a].move;
        }
        return;
      }
    }
  }

 private:
  // den(centre + u / T) / den[0] is T^(-m) factor(u) times the other groups' distance series,
  // so the factor is the first m + 1 terms of the quotient, made monic. It is then moved to the
  // centre of its poles, which their mean gives to the accuracy of den.
  FactorStep take_factor(std::size_t a) {
    PoleCluster& cluster = clusters_[a];
    const std::size_t m = cluster.size();
    const std::size_t terms = m + 1;
    const Series at_centre = series_in_u(compensated_taylor(den_, cluster.centre, terms), T_, terms);
    const Series quotient = product(at_centre, reciprocal(others_about(a, terms), terms), terms);
    const bool real = cluster.centre.imag() == 0.0;
    Polynomial factor = quotient;
    for (Complex& c : factor) {
      c /= quotient[m];
      if (real) c = c.real();
    }
    factor[m] = 1.0;
    const Complex offset = -factor[m - 1] / static_cast<double>(m);
    const Complex centre = cluster.centre + offset / T_;
    taylor_shift_in_place(factor, offset);
    const FactorStep step{!same_bits(centre, cluster.centre) || !same_bits(factor, cluster.factor),
                          std::abs(offset)};
    cluster.centre = centre;
    cluster.factor = std::move(factor);
    cluster.radius += step.move;
    if (step.changed) in_p_[a] = factor_in_p(cluster, T_);
    return step;
  }

  // The product of the other groups' distance series about group a's centre, as
  // distance_series gives each.
  const Series& others_about(std::size_t a, std::size_t terms) {
    others_.assign(terms, 0.0);
    others_[0] = 1.0;
    for (std::size_t b = 0; b < clusters_.size(); ++b) {
      if (b == a) continue;
      shifted_ = in_p_[b];
      taylor_shift_in_place(shifted_, clusters_[a].centre - clusters_[b].centre);
      series_in_u_into(shifted_, T_, terms, distance_);
      product_into(others_, distance_, terms, next_);
      std::swap(others_, next_);
    }
    return others_;
  }

  std::vector<PoleCluster>& clusters_;
  const std::vector<double>& den_;
  const double T_;
  std::vector<Polynomial> in_p_;
  Polynomial shifted_;
  Series distance_, others_, next_;
};

// Whether den[0] times the product of the factors is den within kPoleAgreement of each
// coefficient's terms, taken as those of den[0] prod (s + |p_i|).
bool factors_reproduce(const std::vector<double>& den, const std::vector<PoleCluster>& clusters,
                       const std::vector<Complex>& poles, double T) {
  Polynomial product_of_factors{1.0};
  for (const PoleCluster& cluster : clusters) {
    product_of_factors =
        polynomial_product(product_of_factors, taylor_shift(factor_in_p(cluster, T), -cluster.centre));
  }
  std::vector<Complex> magnitudes;
  for (Complex p : poles) magnitudes.push_back(-std::abs(p));
  const Polynomial scale = with_roots(magnitudes);
  const std::size_t n = den.size() - 1;
  for (std::size_t k = 0; k <= n; ++k) {
    const double error = std::abs(den[0] * product_of_factors[k] - den[n - k]);
    if (!(error <= kPoleAgreement * std::abs(den[0] * scale[k]))) return false;
  }
  return true;
}

double binomial(std::size_t n, std::size_t k) {
  double value = 1.0;
  for (std::size_t i = 1; i <= k; ++i)
    value = value * static_cast<double>(n - k + i) / static_cast<double>(i);
  return value;
}

// sum over the group's nodes of u_i^l for l = 0 ... kSeriesTerms - 1, by Newton's identities
// from the factor's coefficients.
Series power_sums(const Polynomial& factor) {
  const std::size_t m = factor.size() - 1;
  Series sums(kSeriesTerms, 0.0);
  sums[0] = static_cast<double>(m);
  for (std::size_t l = 1; l < kSeriesTerms; ++l) {
    Complex total = l <= m ? -static_cast<double>(l) * factor[m - l] : 0.0;
    for (std::size_t j = 1; j < l && j <= m; ++j) total -= factor[m - j] * sums[l - j];
    sums[l] = total;
  }
  return sums;
}

// Whether every two groups' centres lie at least kSummableGap apart in p T, and each group's
// series reach past the other.
bool groups_lie_apart(const std::vector<PoleCluster>& clusters, double T) {
  for (std::size_t a = 0; a < clusters.size(); ++a) {
    for (std::size_t b = 0; b < a; ++b) {
      const PoleCluster &one = clusters[a], &other = clusters[b];
      if (linked(one.centre, other.centre, T, kSummableGap) || !series_reach_past(one, other, T) ||
          !series_reach_past(other, one, T))
        return false;
    }
  }
  return true;
}

// The groups of poles linked within `link`, each with its factor from den; nothing when the
// factors do not reproduce den or two groups lie too close to be summed apart.
std::optional<std::vector<PoleCluster>> clusters_linked_within(const std::vector<double>& den,
                                                               const std::vector<Complex>& poles, double T,
                                                               double link) {
  std::vector<PoleCluster> clusters;
  for (const std::vector<std::size_t>& members : chains_of(poles, T, link))
    clusters.push_back(cluster_of(poles, members, T, link));
  FactorPasses(clusters, den, T).run();
  if (!factors_reproduce(den, clusters, poles, T) || !groups_lie_apart(clusters, T)) return std::nullopt;
  return clusters;
}

// The elementary symmetric functions e_0 ... e_m of w_i = e^(u_i) - 1 over the group's nodes:
// the power sums of the w_i are those of the u_i through the series of (e^u - 1)^k, and Newton's
// identities give the e_k.
std::vector<Complex> offsets_symmetric_functions(const PoleCluster& cluster) {
  const std::size_t m = cluster.size();
  const Series node_sums = power_sums(cluster.factor);
  Series expm1(kSeriesTerms, 0.0);
  Complex term = 1.0;
  for (std::size_t j = 1; j < kSeriesTerms; ++j) expm1[j] = term /= static_cast<double>(j);
  std::vector<Complex> w_sums(m + 1, 0.0);
  Series power = series_of({1.0});
  for (std::size_t k = 1; k <= m; ++k) {
    power = product(power, expm1);
    for (std::size_t l = k; l < kSeriesTerms; ++l) w_sums[k] += power[l] * node_sums[l];
  }
  std::vector<Complex> e(m + 1, 0.0);
  e[0] = 1.0;
  for (std::size_t k = 1; k <= m; ++k) {
    for (std::size_t i = 1; i <= k; ++i) e[k] += (i % 2 == 1 ? 1.0 : -1.0) * e[k - i] * w_sums[i];
    e[k] /= static_cast<double>(k);
  }
  return e;
}

}  // namespace

std::optional<std::vector<PoleCluster>> pole_clusters(const std::vector<double>& den,
                                                      const std::vector<Complex>& poles, double T) {
  for (double link : kClusterLinks) {
    std::optional<std::vector<PoleCluster>> clusters = clusters_linked_within(den, poles, T, link);
    if (clusters) return clusters;
  }
  return std::nullopt;
}

bool series_reach_past(const PoleCluster& a, const PoleCluster& b, double T) {
  return 2.0 * a.radius + b.radius <= std::abs(a.centre - b.centre) * T;
}

bool poles_lie_apart(const std::vector<Complex>& poles, double T) {
  for (std::size_t i = 0; i < poles.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (linked(poles[i], poles[j], T, kWidestLink)) return false;
    }
  }
  return true;
}

Series distance_series(const PoleCluster& cluster, Complex at, double T, std::size_t terms) {
  return series_in_u(taylor_shift(factor_in_p(cluster, T), at - cluster.centre), T, terms);
}

// With lambda0 = e^(centre T), prod (z - lambda0 (1 + w_i)) has the coefficient
// (-lambda0)^t sum over k <= t of e_k(w) C(m - k, t - k) at z^(m - t): binomials plus small
// corrections, so every coefficient keeps its relative accuracy however close the poles.
std::vector<Complex> exponential_factor(const PoleCluster& cluster, double T) {
  const std::size_t m = cluster.size();
  const std::vector<Complex> e = offsets_symmetric_functions(cluster);
  const Complex lambda0 = std::exp(cluster.centre * T);
  std::vector<Complex> out(m + 1, 0.0);
  Complex lambda_power = 1.0;
  for (std::size_t t = 0; t <= m; ++t, lambda_power *= -lambda0) {
    Complex total = 0.0;
    for (std::size_t k = 0; k <= t; ++k) total += e[k] * binomial(m - k, t - k);
    out[t] = lambda_power * total;
  }
  return out;
}

// With the factor's coefficients c_t = (-lambda0)^t S_t, S_t = sum over k <= t of e_k C(m - k,
// t - k), q_l(lambda0 e^u) = lambda0^l sum over t <= l of (-1)^t S_t e^((l - t) u), whose j-th
// coefficient is lambda0^l / j! times sum over t of (-1)^t S_t (l - t)^j. For a multiple pole
// those sums cancel to a small part of their terms (a 7.5e6th for the last of an eightfold pole),
// so they are formed in double-double from the exact binomials and e_k, not from the rounded c_t.
std::vector<Series> exponential_factor_quotients(const PoleCluster& cluster, double T) {
  const std::size_t m = cluster.size();
  const std::vector<Complex> e = offsets_symmetric_functions(cluster);
  std::vector<Wide> s_re(m), s_im(m);
  for (std::size_t t = 0; t < m; ++t) {
    for (std::size_t k = 0; k <= t; ++k) {
      const double count = (t % 2 == 1 ? -1.0 : 1.0) * binomial(m - k, t - k);
      s_re[t] = s_re[t] + Wide{e[k].real()} * count;
      s_im[t] = s_im[t] + Wide{e[k].imag()} * count;
    }
  }
  const Complex lambda0 = std::exp(cluster.centre * T);
  std::vector<Series> quotients;
  for (std::size_t l = 0; l < m; ++l) {
    // (-1)^t S_t (l - t)^j for the current j.
    std::vector<Wide> re(s_re.begin(), s_re.begin() + static_cast<std::ptrdiff_t>(l) + 1);
    std::vector<Wide> im(s_im.begin(), s_im.begin() + static_cast<std::ptrdiff_t>(l) + 1);
    const Complex lambda_power = std::pow(lambda0, static_cast<double>(l));
    Series q(kSeriesTerms);
    double factorial = 1.0;
    for (std::size_t j = 0; j < kSeriesTerms; ++j) {
      if (j > 0) factorial *= static_cast<double>(j);
      Wide total_re, total_im;
      for (std::size_t t = 0; t <= l; ++t) {
        if (j > 0) {
          re[t] = re[t] * static_cast<double>(l - t);
          im[t] = im[t] * static_cast<double>(l - t);
        }
        total_re = total_re + re[t];
        total_im = total_im + im[t];
      }
      q[j] = lambda_power * (Complex(rounded(total_re), rounded(total_im)) / factorial);
    }
    quotients.push_back(std::move(q));
  }
  return quotients;
}

}  // namespace ob::control
