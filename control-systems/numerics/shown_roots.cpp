#include "numerics/shown_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/arb_handles.h"
#include "numerics/ball_sizes.h"
#include "numerics/certified_roots.h"
#include "numerics/root_clusters.h"
#include "numerics/roots_on_line.h"
#include "numerics/shown_digits.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

struct ShownValue {
  double re;
  double im;
  double modulus;
  bool kept = true;
};

// The 12 digits of the modulus of every root in the box, whose parts show re and im: a real
// root's is |re|; a pair's is read from the box, or, where the box straddles a change of its
// digits and a part shows 0.0, from the other part, which then agrees with it far past its
// twelfth digit (and is decided exactly on a tie). Nothing when the box must be narrowed first.
std::optional<double> shown_modulus(const acb_struct* box, double re, double im, slong precision) {
  if (im == 0.0) return std::fabs(re);
  Arb modulus;
  acb_abs(modulus.get(), box, precision);
  if (const std::optional<double> digits = decided_twelve_digits(modulus.get())) return digits;
  if (re == 0.0) return std::fabs(im);
  return std::nullopt;
}

// A part of cluster i's box that straddles the point where its 12 digits change: when every root
// of the cluster has exactly that part, it shows the tie rounded to even.
rt::Result<std::optional<double>> exact_tie(const ExactPolynomial& q,
                                            const std::vector<RootCluster>& clusters, std::size_t i,
                                            FixedPart fixed) {
  const acb_struct* box = clusters[i].box.get();
  const bool real = fixed == FixedPart::real;
  const std::optional<std::pair<rt::Rational, double>> tie =
      straddled_tie(real ? acb_realref(box) : acb_imagref(box), box);
  if (!tie) return std::optional<double>();
  OB_TRY(const bool on_tie, cluster_on_line(q, clusters, i, fixed, tie->first));
  if (!on_tie) return std::optional<double>();
  return std::optional<double>(tie->second);
}

// What every root of cluster i shows, or nothing when its box does not decide it yet; a cluster
// shown below the axis only as such (an imaginary part -1.0). A part on a tie is decided exactly
// only from the search's second precision on: most boxes that straddle a
// tie at the first precision are merely near one, and a finer box decides them for less than the
// exact test costs.
rt::Result<std::optional<ShownValue>> cluster_shown(const ExactPolynomial& q,
                                                    const std::vector<RootCluster>& clusters, std::size_t i,
                                                    long precision) {
  const acb_struct* box = clusters[i].box.get();
  // Below the axis the digits are not needed: the conjugates of its roots, above, show them.
  if (shown_below_axis(box)) return std::optional<ShownValue>(ShownValue{0.0, -1.0, 1.0});
  std::optional<double> re = shown_part(acb_realref(box), box);
  std::optional<double> im = shown_part(acb_imagref(box), box);
  const bool ties = precision > kFirstRootPrecision;
  if (!re && ties) {
    OB_TRY(re, exact_tie(q, clusters, i, FixedPart::real));
  }
  if (!im && ties) {
    OB_TRY(im, exact_tie(q, clusters, i, FixedPart::imaginary));
  }
  if (!re || !im) return std::optional<ShownValue>();
  const std::optional<double> modulus = shown_modulus(box, *re, *im, precision);
  if (!modulus) return std::optional<ShownValue>();
  return std::optional<ShownValue>(ShownValue{*re, *im, *modulus});
}

// The shown roots of one cluster counted `times` times: shown as real, once per root; shown
// above the real axis, with its conjugate; below it, not at all (the conjugates of its roots,
// above, show them).
void append_shown(ShownValue value, int times, std::vector<ShownRoot>& out) {
  for (int k = 0; k < times; ++k) {
    if (value.im == 0.0) {
      out.push_back({value.re, 0.0, false, value.modulus});
    } else if (value.im > 0.0) {
      out.push_back({value.re, -value.im, true, value.modulus});
      out.push_back({value.re, value.im, true, value.modulus});
    }
  }
}

// Ascending by (real part, imaginary part).
void sort_shown(std::vector<ShownRoot>& shown) {
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
}

// The bits that bring a box's radius to 2^-64 of its centre's modulus: a box that narrow decides
// what it shows unless it lies across a change of its digits.
double box_bits_to_decide(const acb_struct* box) {
  constexpr double kTargetBits = 64.0;
  constexpr double kLeastBits = 32.0;
  const double size = std::max(midpoint_log2(acb_realref(box)), midpoint_log2(acb_imagref(box)));
  const double radius = std::max(radius_log2(acb_realref(box)), radius_log2(acb_imagref(box)));
  if (!std::isfinite(size) || !acb_is_finite(box)) return HUGE_VAL;
  return std::max(kLeastBits, radius - size + kTargetBits);
}

// The values the clusters of each factor show, in the factors' order: in the last round of a
// factor's search every cluster has shown one.
class ShownFactors {
 public:
  explicit ShownFactors(const RootsKept* kept = nullptr) : kept_(kept) {}

  rt::Result<bool> settled(const FactorCluster& c) {
    if (shown_.size() <= c.factor) shown_.resize(c.factor + 1);
    std::vector<ShownValue>& values = shown_[c.factor];
    values.resize(c.clusters.size());
    OB_TRY(std::optional<ShownValue> value, cluster_shown(c.q, c.clusters, c.i, c.precision));
    if (!value) return false;
    if (kept_ != nullptr) {
      const std::optional<bool> keep = (*kept_)(c.clusters[c.i].box.get(), c.precision);
      if (!keep) return false;
      value->kept = *keep;
    }
    values[c.i] = *value;
    return true;
  }
  const std::vector<ShownValue>& of_factor(std::size_t f) const { return shown_[f]; }

 private:
  const RootsKept* kept_;
  std::vector<std::vector<ShownValue>> shown_;
};

// A number as the rational it is: a finite float or an int at once, anything else as Fraction()
// makes it (which refuses a float that is not finite).
rt::Result<rt::Rational> exact_number(const rt::PyValue& x) {
  rt::Rational exact;
  if (x.is(rt::Kind::Float) && std::isfinite(x.as_float())) {
    mpq_set_d(exact.get_mpq_t(), x.as_float());
    return exact;
  }
  if (x.is(rt::Kind::Int)) return rt::Rational(static_cast<long>(x.as_int()));
  OB_TRY(rt::PyValue fraction, rt::builtin_fraction({x}));
  return rt::to_rational(fraction);
}

}  // namespace

rt::Result<std::vector<ShownRoot>> shown_roots(const ExactPolynomial& p) {
  return shown_roots(p, nullptr);
}

rt::Result<std::vector<ShownRoot>> shown_roots(const ExactPolynomial& p, const RootsKept& kept) {
  ShownFactors values(kept ? &kept : nullptr);
  OB_TRY(const PolynomialRoots roots,
         certified_roots(p, [&values](const FactorCluster& cluster) { return values.settled(cluster); }));
  std::vector<ShownRoot> shown(static_cast<std::size_t>(roots.zero_roots), ShownRoot{0.0, 0.0, false, 0.0});
  for (std::size_t f = 0; f < roots.factors.size(); ++f) {
    const FactorRoots& factor = roots.factors[f];
    for (std::size_t i = 0; i < factor.roots.size(); ++i)
      if (values.of_factor(f)[i].kept)
        append_shown(values.of_factor(f)[i], factor.roots[i].count * factor.multiplicity, shown);
  }
  sort_shown(shown);
  return shown;
}

bool within_float_range(const std::vector<ShownRoot>& roots) {
  return std::ranges::all_of(roots, [](const ShownRoot& r) {
    return std::isfinite(r.modulus) && std::isfinite(r.re) && std::isfinite(r.im);
  });
}

rt::Result<PassOutcome<std::vector<ShownRoot>>> shown_ball_roots(const ArbVector& ascending,
                                                                 slong precision) {
  // The exact zeros the coefficients begin with are roots at the origin, proven by them alone.
  slong zero_roots = 0;
  while (zero_roots < ascending.size() && arb_is_zero(ascending[zero_roots])) ++zero_roots;
  std::vector<ShownRoot> shown(static_cast<std::size_t>(zero_roots), ShownRoot{0.0, 0.0, false, 0.0});
  AcbPoly rest;
  for (slong k = zero_roots; k < ascending.size(); ++k) {
    Acb c;
    acb_set_arb(c.get(), ascending[k]);
    acb_poly_set_coeff_acb(rest.get(), k - zero_roots, c.get());
  }
  if (acb_poly_degree(rest.get()) < 1) return PassOutcome<std::vector<ShownRoot>>{std::move(shown), 0.0};
  OB_TRY(const std::optional<std::vector<RootCluster>> clusters, ball_root_clusters(rest.get(), precision));
  if (!clusters) return PassOutcome<std::vector<ShownRoot>>{};
  double missing = 0.0;
  std::vector<std::pair<ShownValue, int>> values;
  for (const RootCluster& cluster : *clusters) {
    const acb_struct* box = cluster.box.get();
    if (shown_below_axis(box)) continue;
    const std::optional<double> re = shown_part(acb_realref(box), box);
    const std::optional<double> im = shown_part(acb_imagref(box), box);
    const std::optional<double> modulus = re && im ? shown_modulus(box, *re, *im, precision) : std::nullopt;
    if (modulus) {
      values.emplace_back(ShownValue{*re, *im, *modulus}, cluster.count);
    } else {
      missing = std::max(missing, box_bits_to_decide(box));
    }
  }
  if (missing > 0.0) return PassOutcome<std::vector<ShownRoot>>{std::nullopt, missing};
  for (const auto& [value, count] : values) append_shown(value, count, shown);
  sort_shown(shown);
  return PassOutcome<std::vector<ShownRoot>>{std::move(shown), 0.0};
}

rt::Result<ExactPolynomial> exact_polynomial(const rt::PyValue& coefficients) {
  OB_TRY(rt::ValueList values, rt::value_to_list(coefficients));
  std::vector<rt::Rational> ascending;
  ascending.reserve(values.size());  // GMP's rationals are copied, not moved, where the vector grows
  for (std::size_t k = values.size(); k-- > 0;) {
    OB_TRY(rt::Rational exact, exact_number(values[k]));
    ascending.push_back(std::move(exact));
  }
  return ExactPolynomial(ascending);
}

rt::PyValue shown_root_values(const std::vector<ShownRoot>& roots) {
  rt::ValueList values;
  for (const ShownRoot& r : roots)
    values.push_back(r.complex ? rt::PyValue::from_complex(r.re, r.im) : float_value(r.re));
  return rt::make_list(std::move(values));
}

}  // namespace ob::control
