#include "numerics/shown_roots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/arb_handles.h"
#include "numerics/integer_polynomials.h"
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
};

// The exact ends of a ball.
std::pair<rt::Rational, rt::Rational> exact_ends(const arb_struct* x) {
  Fmpz low, high, exponent;
  arb_get_interval_fmpz_2exp(low.get(), high.get(), exponent.get(), x);
  mpz_class a, b, power = 1;
  fmpz_get_mpz(a.get_mpz_t(), low.get());
  fmpz_get_mpz(b.get_mpz_t(), high.get());
  const long shift = fmpz_get_si(exponent.get());
  mpz_mul_2exp(power.get_mpz_t(), power.get_mpz_t(), static_cast<mp_bitcnt_t>(std::labs(shift)));
  if (shift >= 0) return {rt::Rational(a * power), rt::Rational(b * power)};
  rt::Rational lo(a, power), hi(b, power);
  lo.canonicalize();
  hi.canonicalize();
  return {lo, hi};
}

// Whether cluster i's box meets no other cluster's. A union's box is the hull of its disks'
// boxes and may reach over another cluster, whose roots it would then hold too.
bool alone(const std::vector<RootCluster>& clusters, std::size_t i) {
  for (std::size_t j = 0; j < clusters.size(); ++j)
    if (j != i && acb_overlaps(clusters[i].box.get(), clusters[j].box.get())) return false;
  return true;
}

// A part of cluster i's box that straddles the point where its 12 digits change: when the box
// holds the cluster's roots alone and every one of them has exactly that part (roots_on_line,
// within the box), it shows the tie rounded to even.
rt::Result<std::optional<double>> exact_tie(const fmpz_poly_struct* q,
                                            const std::vector<RootCluster>& clusters, std::size_t i,
                                            FixedPart fixed) {
  const acb_struct* box = clusters[i].box.get();
  const bool real = fixed == FixedPart::real;
  const std::optional<std::pair<rt::Rational, double>> tie =
      straddled_tie(real ? acb_realref(box) : acb_imagref(box), box);
  if (!tie || !alone(clusters, i)) return std::optional<double>();
  const auto [lo, hi] = exact_ends(real ? acb_imagref(box) : acb_realref(box));
  OB_TRY(int on_tie, roots_on_line(ExactPolynomial(monic_rational(q)), fixed, tie->first, lo, hi));
  if (on_tie != clusters[i].count) return std::optional<double>();
  return std::optional<double>(tie->second);
}

// What every root of cluster i shows, or nothing when its box does not decide it yet; a cluster
// shown below the axis only as such (an imaginary part -1.0). A part on a tie is decided exactly
// only from the search's second precision on: most boxes that straddle a
// tie at the first precision are merely near one, and a finer box decides them for less than the
// exact test costs.
rt::Result<std::optional<ShownValue>> cluster_shown(const fmpz_poly_struct* q,
                                                    const std::vector<RootCluster>& clusters, std::size_t i,
                                                    long precision) {
  const acb_struct* box = clusters[i].box.get();
  // Below the axis the digits are not needed: the conjugates of its roots, above, show them.
  if (shown_below_axis(box)) return std::optional<ShownValue>(ShownValue{0.0, -1.0});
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
  return std::optional<ShownValue>(ShownValue{*re, *im});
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

// The shown roots of the square-free factor q, each `times` times: its clusters refined until each
// shows one value.
rt::Status append_factor_roots(const fmpz_poly_struct* q, int times, std::vector<ShownRoot>& out) {
  std::vector<ShownValue> values;  // what the clusters of the last question show, in their order
  const auto settled = [q, &values](const std::vector<RootCluster>& clusters, std::size_t i,
                                    long precision) -> rt::Result<bool> {
    values.resize(clusters.size());
    OB_TRY(std::optional<ShownValue> value, cluster_shown(q, clusters, i, precision));
    if (!value) return false;
    values[i] = *value;
    return true;
  };
  OB_TRY(std::vector<RootCluster> clusters, root_clusters(q, settled));
  for (std::size_t i = 0; i < clusters.size(); ++i) append_shown(values[i], clusters[i].count * times, out);
  return rt::Ok{};
}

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

rt::Result<std::vector<ShownRoot>> shown_roots(RationalPolynomial p) {
  std::size_t zero_roots = 0;
  while (zero_roots + 1 < p.size() && p[zero_roots] == 0) ++zero_roots;
  p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(zero_roots));
  std::vector<ShownRoot> shown(zero_roots, ShownRoot{0.0, 0.0, false});
  if (p.size() > 1) {
    const FmpzPoly integer = integer_polynomial(p);
    OB_TRY(const std::vector<IntegerSquarefreeFactor> factors, integer_squarefree_factors(integer.get()));
    for (const IntegerSquarefreeFactor& factor : factors)
      OB_CHECK(append_factor_roots(factor.q.get(), factor.multiplicity, shown));
  }
  std::ranges::sort(
      shown, [](const ShownRoot& a, const ShownRoot& b) { return a.re != b.re ? a.re < b.re : a.im < b.im; });
  return shown;
}

rt::Result<RationalPolynomial> exact_polynomial(const rt::PyValue& coefficients) {
  OB_TRY(rt::ValueList values, rt::value_to_list(coefficients));
  RationalPolynomial p;
  p.reserve(values.size());  // GMP's rationals are copied, not moved, where the vector grows
  for (std::size_t k = values.size(); k-- > 0;) {
    OB_TRY(rt::Rational exact, exact_number(values[k]));
    p.push_back(std::move(exact));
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
