#include "numerics/shown_roots.h"

#include <flint/fmpq.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/integer_polynomials.h"
#include "numerics/root_clusters.h"
#include "numerics/shown_digits.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

struct ShownValue {
  double re;
  double im;
};

// A real part whose box straddles the point where its 12 digits change (imaginary part shown
// as 0.0, one root in the box): when that point is a root of q, it is this root, and it shows
// its tie rounded to even.
std::optional<double> exact_tie(const fmpz_poly_struct* q, const arb_struct* part) {
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(part);
  if (!tie) return std::nullopt;
  fmpq_t t, value;
  fmpq_init(t);
  fmpq_init(value);
  fmpq_set_mpq(t, tie->first.get_mpq_t());
  fmpz_poly_evaluate_fmpq(value, q, t);
  const bool root = fmpq_is_zero(value);
  fmpq_clear(t);
  fmpq_clear(value);
  if (!root) return std::nullopt;
  return tie->second;
}

// What every root of the cluster shows, or nothing when its box does not decide it yet.
std::optional<ShownValue> cluster_shown(const fmpz_poly_struct* q, const RootCluster& cluster) {
  const acb_struct* box = cluster.box.get();
  const std::optional<double> im = shown_part(acb_imagref(box), box);
  std::optional<double> re = shown_part(acb_realref(box), box);
  if (!re && im == 0.0 && cluster.count == 1) re = exact_tie(q, acb_realref(box));
  if (!re || !im) return std::nullopt;
  return ShownValue{*re, *im};
}

// The shown roots of one cluster counted `times` times: shown as real, once per root; shown
// above the real axis, with its conjugate; below it, not at all (the conjugates of its roots,
// above, show them).
void append_shown(ShownValue value, int times, std::vector<ShownRoot>& out) {
  for (int k = 0; k < times; ++k) {
    if (value.im == 0.0) {
      out.push_back({value.re, 0.0, false});
    } else if (value.im > 0.0) {
      out.push_back({value.re, -value.im, true});
      out.push_back({value.re, value.im, true});
    }
  }
}

// Square-free factorisation costs about d^2 products of the coefficients' length.
std::uint64_t factorisation_steps(const fmpz_poly_struct* p) {
  const auto d = static_cast<std::uint64_t>(fmpz_poly_degree(p));
  return d * d * product_steps(std::labs(fmpz_poly_max_bits(p)));
}

}  // namespace

rt::Result<std::vector<ShownRoot>> shown_roots(RationalPolynomial p) {
  std::size_t zero_roots = 0;
  while (zero_roots + 1 < p.size() && p[zero_roots] == 0) ++zero_roots;
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(zero_roots));
  std::vector<ShownRoot> shown(zero_roots, ShownRoot{0.0, 0.0, false});
  if (p.size() > 1) {
    const FmpzPoly integer = integer_polynomial(p);
    OB_CHECK(charge_certified_work(factorisation_steps(integer.get())));
    for (const IntegerSquarefreeFactor& factor : integer_squarefree_factors(integer.get())) {
      const fmpz_poly_struct* q = factor.q.get();
      const auto settled = [q](const std::vector<RootCluster>& clusters) {
        return std::ranges::all_of(clusters,
                                   [q](const RootCluster& c) { return cluster_shown(q, c).has_value(); });
      };
      OB_TRY(std::vector<RootCluster> clusters, root_clusters(q, settled));
      for (const RootCluster& cluster : clusters)
        append_shown(*cluster_shown(q, cluster), cluster.count * factor.multiplicity, shown);
    }
  }
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
  return shown;
}

rt::Result<RationalPolynomial> exact_polynomial(const rt::PyValue& coefficients) {
  OB_TRY(rt::ValueList values, rt::value_to_list(coefficients));
  RationalPolynomial p;
  for (std::size_t k = values.size(); k-- > 0;) {
    OB_TRY(rt::PyValue exact, rt::builtin_fraction({values[k]}));
    p.push_back(rt::to_rational(exact));
  }
  while (!p.empty() && p.back() == 0) p.pop_back();
  return p;
}

rt::PyValue shown_root_values(const std::vector<ShownRoot>& roots) {
  rt::ValueList values;
  for (const ShownRoot& r : roots)
    values.push_back(r.complex ? rt::PyValue::from_complex(r.re, r.im) : float_value(r.re));
  return rt::make_list(std::move(values));
}

rt::PyResult shown_roots_of(const rt::PyValue& coefficients) {
  OB_TRY(RationalPolynomial p, exact_polynomial(coefficients));
  OB_TRY(std::vector<ShownRoot> shown, shown_roots(std::move(p)));
  return shown_root_values(shown);
}

}  // namespace ob::control
