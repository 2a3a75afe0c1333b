#include "numerics/roots_on_line.h"

#include <cstdint>
#include <utility>

#include "numerics/certified_work.h"
#include "numerics/sturm_sequence.h"

namespace ob::control {
namespace {

// Forming q(z(t)) takes about d^2 products, its divisor and Sturm's sequence about d^2 more, of
// coefficients that grow by the value's length at each power.
std::uint64_t line_steps(const ExactPolynomial& q, const rt::Rational& value) {
  const auto d = static_cast<std::uint64_t>(q.degree());
  const long value_bits =
      static_cast<long>(mpz_sizeinbase(value.get_num_mpz_t(), 2) + mpz_sizeinbase(value.get_den_mpz_t(), 2));
  return 2 * (d + 1) * (d + 1) * product_steps(coefficient_bits(q) + q.degree() * value_bits);
}

// Whether cluster i's box meets no other cluster's.
bool alone(const std::vector<RootCluster>& clusters, std::size_t i) {
  for (std::size_t j = 0; j < clusters.size(); ++j)
    if (j != i && acb_overlaps(clusters[i].box.get(), clusters[j].box.get())) return false;
  return true;
}

// Whether the exact number x lies in the ball b.
bool ball_holds(const arb_struct* b, const rt::Rational& x) {
  const auto [lo, hi] = exact_ends(b);
  return lo <= x && x <= hi;
}

}  // namespace

rt::Result<bool> cluster_on_line(const ExactPolynomial& q, const std::vector<RootCluster>& clusters,
                                 std::size_t i, FixedPart part, const rt::Rational& value) {
  const acb_struct* box = clusters[i].box.get();
  const bool real = part == FixedPart::real;
  if (!ball_holds(real ? acb_realref(box) : acb_imagref(box), value) || !alone(clusters, i)) return false;
  const auto [lo, hi] = exact_ends(real ? acb_imagref(box) : acb_realref(box));
  OB_TRY(const int on_line, roots_on_line(q, part, value, lo, hi));
  return on_line == clusters[i].count;
}

rt::Result<int> roots_on_line(const ExactPolynomial& q, FixedPart part, const rt::Rational& value,
                              const rt::Rational& lo, const rt::Rational& hi) {
  OB_CHECK(charge_certified_work(line_steps(q, value)));
  const ExactPolynomial t{0, 1};
  const ExactPolynomial fixed{value};
  // z(t) = u + i v.
  const ExactPolynomial& u = part == FixedPart::real ? fixed : t;
  const ExactPolynomial& v = part == FixedPart::real ? t : fixed;
  // q(z(t)) = a + i b by Horner's scheme.
  ExactPolynomial a, b;
  for (long k = q.degree(); k >= 0; --k) {
    ExactPolynomial next_a = a * u - b * v + ExactPolynomial{q.coefficient(k)};
    b = a * v + b * u;
    a = std::move(next_a);
  }
  return common_roots_between(a, b, lo, hi);
}

}  // namespace ob::control
