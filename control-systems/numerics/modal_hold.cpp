#include "numerics/modal_hold.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ob::control {
namespace {

using Complex = std::complex<double>;
using ComplexPolynomial = std::vector<Complex>;  // highest power first

// prod (z - roots[j]) over every j but `left_out`, highest power first.
ComplexPolynomial with_roots(const std::vector<Complex>& roots, std::size_t left_out) {
  ComplexPolynomial p{1.0};
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (j == left_out) continue;
    p.push_back(0.0);
    for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= roots[j] * p[k - 1];
  }
  return p;
}

std::vector<double> real_parts(const ComplexPolynomial& p) {
  std::vector<double> out;
  out.reserve(p.size());
  for (Complex c : p) out.push_back(c.real());
  return out;
}

// Taylor coefficients in u = (p - centre) T, lowest order first, kTerms of them.
using Series = std::vector<Complex>;
constexpr std::size_t kTerms = 72;

Series product(const Series& a, const Series& b) {
  Series c(kTerms, 0.0);
  for (std::size_t i = 0; i < kTerms; ++i) {
    if (a[i] == 0.0) continue;
    for (std::size_t j = 0; i + j < kTerms; ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

Series sum(Series a, const Series& b) {
  for (std::size_t i = 0; i < kTerms; ++i) a[i] += b[i];
  return a;
}

Series scaled(Series a, Complex factor) {
  for (Complex& c : a) c *= factor;
  return a;
}

// The polynomial (highest power first) of p = centre + u / T.
Series shifted(const std::vector<double>& coefficients, Complex centre, double T) {
  std::vector<Complex> c(coefficients.begin(), coefficients.end());
  Series out(kTerms, 0.0);
  double scale = 1.0;
  for (std::size_t j = 0; j < c.size() && j < kTerms; ++j, scale /= T) {
    for (std::size_t i = 1; i < c.size() - j; ++i) c[i] += centre * c[i - 1];
    out[j] = c[c.size() - 1 - j] * scale;
  }
  return out;
}

// 1 / (d + u / T).
Series reciprocal_of_linear(Complex d, double T) {
  Series out(kTerms);
  out[0] = 1.0 / d;
  for (std::size_t j = 1; j < kTerms; ++j) out[j] = -out[j - 1] / (d * T);
  return out;
}

// (lambda0 e^u)^k.
Series exp_power(Complex lambda0, std::size_t k) {
  Series out(kTerms);
  out[0] = std::pow(lambda0, static_cast<double>(k));
  for (std::size_t j = 1; j < kTerms; ++j)
    out[j] = out[j - 1] * (static_cast<double>(k) / static_cast<double>(j));
  return out;
}

// phi_k(x0 + u) for k = 1 or 2, phi_k(x) = sum x^i / (i + k)!. Near 0 the coefficients are
// the series' own sums; elsewhere (e^x minus its first k terms) divided k times by x, a
// recurrence that divides by |x0| >= 1 at every step and so never grows an error.
Series phi_series(int k, Complex x0) {
  Series out(kTerms);
  if (std::abs(x0) < 1.0) {
    for (std::size_t j = 0; j < kTerms; ++j) {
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
    Series numerator(kTerms);
    Complex tail = e;
    for (std::size_t j = 0; j < kTerms; ++j) {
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
      for (std::size_t j = 0; j < kTerms; ++j) {
        numerator[j] = (numerator[j] - previous) / x0;
        previous = numerator[j];
      }
    }
    out = numerator;
  }
  return out;
}

// The divided difference over the nodes u_i of the function whose series is f: the sum of
// f_k h_(k - m + 1)(u), h the complete homogeneous symmetric polynomials. It is the sum over the
// nodes of f(u_i) / prod (u_i - u_j) when the nodes differ, and stays accurate however close
// they lie.
Complex divided_difference(const Series& f, const std::vector<Complex>& u) {
  const std::size_t m = u.size();
  Series h(kTerms, 0.0);
  h[0] = 1.0;
  for (Complex node : u) {
    for (std::size_t d = 1; d < kTerms; ++d) h[d] += node * h[d - 1];
  }
  Complex total = 0.0;
  for (std::size_t k = m - 1; k < kTerms; ++k) total += f[k] * h[k - m + 1];
  return total;
}

// Poles whose exponents lie within kClusterLink of each other, linked in chains.
std::vector<std::vector<std::size_t>> clusters_of(const std::vector<Complex>& x) {
  std::vector<std::size_t> label(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) label[i] = i;
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (std::abs(x[i] - x[j]) >= kClusterLink) continue;
      const std::size_t from = label[i], to = label[j];
      for (std::size_t& l : label) {
        if (l == from) l = to;
      }
    }
  }
  std::vector<std::vector<std::size_t>> clusters;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (label[i] != i) continue;
    clusters.emplace_back();
    for (std::size_t j = 0; j < x.size(); ++j) {
      if (label[j] == i) clusters.back().push_back(j);
    }
  }
  return clusters;
}

// Whether the poles are the roots of a polynomial within rounding of den: every coefficient of
// den[0] prod (s - p_i) within kPoleAgreement of the same coefficient of den[0] prod (s + |p_i|).
// The hold is a symmetric function of the poles, so poles that a root search split unevenly
// about a multiple root (one estimate strayed) would carry their error into every coefficient.
bool poles_reproduce(const std::vector<double>& den, const std::vector<Complex>& poles) {
  std::vector<Complex> magnitudes;
  for (Complex p : poles) magnitudes.push_back(-std::abs(p));
  const ComplexPolynomial product_of_poles = with_roots(poles, poles.size());
  const ComplexPolynomial scale = with_roots(magnitudes, poles.size());
  for (std::size_t k = 0; k < den.size(); ++k) {
    const double error = std::abs(den[0] * product_of_poles[k] - den[k]);
    if (!(error <= kPoleAgreement * std::abs(den[0] * scale[k]))) return false;
  }
  return true;
}

struct Plant {
  const std::vector<double>& num;
  const std::vector<double>& den;
  const std::vector<Complex>& poles;
  const std::vector<Complex>& lambda;
  double T;
  Hold hold;
};

// One cluster's share of the numerator (n + 1 coefficients) and of the feedthrough, or nothing
// when the cluster is too wide against its distance from the other poles for the series.
struct Share {
  ComplexPolynomial numz;
  Complex feedthrough;
};

std::optional<Share> cluster_share(const Plant& plant, const std::vector<std::size_t>& members) {
  const std::size_t n = plant.poles.size();
  const std::size_t m = members.size();
  const double T = plant.T;
  Complex centre = 0.0;
  for (std::size_t i : members) centre += plant.poles[i] / static_cast<double>(m);
  std::vector<Complex> nodes, inside;
  double radius = 0.0;
  for (std::size_t i : members) {
    radius = std::max(radius, std::abs(plant.poles[i] - centre));
    nodes.push_back((plant.poles[i] - centre) * T);
    inside.push_back(plant.lambda[i]);
  }
  // h(p) = num(p) / (den[0] prod over the other poles (p - p_j)), smooth about the cluster.
  Series h = scaled(shifted(plant.num, centre, T), 1.0 / plant.den[0]);
  std::vector<Complex> outside;
  for (std::size_t j = 0; j < n; ++j) {
    if (std::find(members.begin(), members.end(), j) != members.end()) continue;
    if (!(2.0 * radius <= std::abs(centre - plant.poles[j]))) return std::nullopt;
    h = product(h, reciprocal_of_linear(centre - plant.poles[j], T));
    outside.push_back(plant.lambda[j]);
  }
  // A divided difference over the nodes in p is T^(m - 1) times the one over the nodes in u.
  const double node_scale = std::pow(T, static_cast<double>(m - 1));
  const Complex x0 = centre * T;
  const Series phi1 = phi_series(1, x0);
  Series weight = phi1;
  Share share{ComplexPolynomial(n + 1, 0.0), 0.0};
  if (plant.hold == Hold::kFirstOrder) {
    Series x(kTerms, 0.0);
    x[0] = x0;
    x[1] = 1.0;
    const Series phi2 = phi_series(2, x0);
    weight = sum(weight, product(product(x, phi1), phi2));
    share.feedthrough = T * node_scale * divided_difference(product(h, phi2), nodes);
  }
  const Series hw = scaled(product(h, weight), T * node_scale);
  // Over the cluster's factors prod (z - lambda_i), the member i's numerator prod over the other
  // members is sum over l of z^(m - 1 - l) q_l(lambda_i), q_l(y) = sum over t <= l of c_t y^(l - t).
  const ComplexPolynomial c = with_roots(inside, m);
  const Complex lambda0 = std::exp(x0);
  ComplexPolynomial inner(m, 0.0);
  for (std::size_t l = 0; l < m; ++l) {
    Series q(kTerms, 0.0);
    for (std::size_t t = 0; t <= l; ++t) q = sum(q, scaled(exp_power(lambda0, l - t), c[t]));
    inner[l] = divided_difference(product(hw, q), nodes);
  }
  const ComplexPolynomial others = with_roots(outside, outside.size());
  for (std::size_t a = 0; a < others.size(); ++a) {
    for (std::size_t b = 0; b < m; ++b) share.numz[1 + a + b] += others[a] * inner[b];
  }
  return share;
}

}  // namespace

// With x_i = p_i T and lambda_i = e^(x_i), for simple poles with residues r_i: the zero-order
// hold is sum r_i T phi1(x_i) / (z - lambda_i); the first-order hold adds r_i T phi2(x_i) to the
// feedthrough and has r_i T (phi1(x_i) + x_i phi1(x_i) phi2(x_i)) over (z - lambda_i). Each sum
// over the poles of a cluster is a divided difference, taken from Taylor series about the
// cluster's centre, so that close or repeated poles need no residues.
std::optional<HoldPolynomials> modal_hold(const std::vector<double>& num, const std::vector<double>& den,
                                          const std::vector<Complex>& poles, double T, Hold hold) {
  const std::size_t n = poles.size();
  if (n == 0 || n + 1 != den.size()) return std::nullopt;
  std::vector<Complex> x, lambda;
  for (Complex p : poles) {
    x.push_back(p * T);
    lambda.push_back(std::exp(p * T));
  }
  const auto [low, high] =
      std::minmax_element(x.begin(), x.end(), [](Complex a, Complex b) { return a.real() < b.real(); });
  if (high->real() - low->real() <= kModalSpread || !poles_reproduce(den, poles)) return std::nullopt;
  const Plant plant{num, den, poles, lambda, T, hold};
  Complex feedthrough = num.size() == den.size() ? num[0] / den[0] : 0.0;
  ComplexPolynomial numz(n + 1, 0.0);
  for (const std::vector<std::size_t>& members : clusters_of(x)) {
    const std::optional<Share> share = cluster_share(plant, members);
    if (!share) return std::nullopt;
    for (std::size_t k = 0; k <= n; ++k) numz[k] += share->numz[k];
    feedthrough += share->feedthrough;
  }
  const ComplexPolynomial denz = with_roots(lambda, n);
  for (std::size_t k = 0; k <= n; ++k) numz[k] += feedthrough * denz[k];
  HoldPolynomials result{real_parts(numz), real_parts(denz)};
  // Series of extreme sampling periods can overflow; the recursion then decides.
  for (const std::vector<double>* list : {&result.numz, &result.denz}) {
    if (!std::all_of(list->begin(), list->end(), [](double v) { return std::isfinite(v); }))
      return std::nullopt;
  }
  return result;
}

}  // namespace ob::control
