/*
 * Builds the return-difference polynomial from the operands' doubles without rounding, and places
 * boxes around roots against the stability boundary. loop_polynomials gets a(z) and the entries of
 * n(z) from characteristic polynomials; return_difference multiplies them by their mirrored or
 * reversed partners, weighted by R and Q. The two box tests work on balls and measure from the
 * same boundary: the imaginary axis, or the unit circle.
 */
#include "matrix/riccati/return_difference.h"

#include <cstddef>
#include <vector>

#include "matrix/dyadic_characteristic.h"

namespace ob::control {
namespace {

// The exact polynomial of exact balls given lowest power first.
ExactPolynomial exact_of(const ArbVector& ascending) {
  std::vector<rt::Rational> coefficients(static_cast<std::size_t>(ascending.size()));
  Fmpq q;
  for (slong k = 0; k < ascending.size(); ++k) {
    // Only the midpoint is read, so a ball with a nonzero radius would lose its error here without
    // notice.
    arf_get_fmpq(q.get(), arb_midref(ascending[k]));
    fmpq_get_mpq(coefficients[static_cast<std::size_t>(k)].get_mpq_t(), q.get());
  }
  return ExactPolynomial(std::span<const rt::Rational>(coefficients));
}

ExactPolynomial constant(const rt::Rational& c) {
  return ExactPolynomial{c};
}

// p(-s).
ExactPolynomial mirrored(const ExactPolynomial& p) {
  ExactPolynomial out = p;
  for (long k = 1; k <= p.degree(); k += 2) out.set_coefficient(k, -p.coefficient(k));
  return out;
}

// z^degree p(1/z), for p of at most that degree.
ExactPolynomial reversed(const ExactPolynomial& p, long degree) {
  // The degree is passed in because p may fall short of it: the constant 5 reversed at degree 2 is
  // 5 z^2, not 5.
  ExactPolynomial out;
  for (long k = 0; k <= degree; ++k) out.set_coefficient(degree - k, p.coefficient(k));
  return out;
}

// The characteristic polynomial of A less B e_i^T (column i), which is a(z) + n_i(z), for each i
// from -1 (A itself).
struct LoopPolynomials {
  ExactPolynomial a;
  std::vector<ExactPolynomial> n;
};

LoopPolynomials loop_polynomials(const RiccatiOperands& o) {
  const auto size = static_cast<slong>(o.n);
  ArbVector A(size * size);
  for (std::size_t j = 0; j < o.n; ++j)
    for (std::size_t k = 0; k < o.n; ++k) arb_set_d(A[static_cast<slong>(j * o.n + k)], o.A[j][k]);
  LoopPolynomials out{exact_of(dyadic_characteristic_polynomial(A, size)), {}};
  Arb b;
  for (std::size_t i = 0; i < o.n; ++i) {
    // By the determinant lemma det(zI - A + B e_i^T) = a(z) + e_i^T adj(zI - A) B, so subtracting
    // a leaves n_i. For A = [[0, 1], [0, 0]] and B = [0, 1], a is z^2, the two changed matrices
    // give z^2 + 1 and z^2 + z, and n is [1, z].
    ArbVector M = A;
    for (std::size_t j = 0; j < o.n; ++j) {
      arb_ptr entry = M[static_cast<slong>(j * o.n + i)];
      arb_set_d(b.get(), o.B[j]);
      // An exact difference keeps the radius 0, as exact_of needs.
      arb_sub(entry, entry, b.get(), ARF_PREC_EXACT);
    }
    out.n.push_back(exact_of(dyadic_characteristic_polynomial(M, size)) - out.a);
  }
  return out;
}

}  // namespace

ExactPolynomial return_difference(const RiccatiOperands& o, RiccatiForm form) {
  const LoopPolynomials loop = loop_polynomials(o);
  const auto n = static_cast<long>(o.n);
  const bool continuous = form == RiccatiForm::Continuous;
  // The weighted input's side, then the state weight's: n_j taken at -s, or at 1/z times z^(n-1).
  const auto other_side = [&](const ExactPolynomial& p, long degree) {
    return continuous ? mirrored(p) : reversed(p, degree);
  };
  ExactPolynomial rd = constant(rt::Rational(o.R)) * loop.a * other_side(loop.a, n);
  ExactPolynomial weighted;
  for (std::size_t j = 0; j < o.n; ++j)
    for (std::size_t l = 0; l < o.n; ++l) {
      if (o.Q[j][l] == 0.0) continue;
      weighted = weighted + constant(rt::Rational(o.Q[j][l])) * other_side(loop.n[j], n - 1) * loop.n[l];
    }
  // The factor z centres this part on z^n like the first. For A = 2 and B = Q = R = 1, (z - 2)(1 -
  // 2z) + z = -2z^2 + 6z - 2, with the reciprocal roots 0.382 and 2.618.
  if (!continuous) weighted = ExactPolynomial{rt::Rational(0), rt::Rational(1)} * weighted;
  return rd + weighted;
}

std::optional<bool> stable_side(const acb_struct* box, long precision, RiccatiForm form) {
  Arb distance;
  if (form == RiccatiForm::Continuous) {
    arb_set(distance.get(), acb_realref(box));
  } else {
    acb_abs(distance.get(), box, precision);
    arb_sub_ui(distance.get(), distance.get(), 1, precision);
  }
  if (arb_is_negative(distance.get())) return true;
  if (arb_is_positive(distance.get())) return false;
  return std::nullopt;
}

bool within_boundary_band(const acb_struct* box, long precision, RiccatiForm form) {
  Arb distance, band;
  arb_set_d(band.get(), 5e-13);
  if (form == RiccatiForm::Continuous) {
    Arb modulus;
    acb_abs(modulus.get(), box, precision);
    arb_abs(distance.get(), acb_realref(box));
    arb_mul(band.get(), band.get(), modulus.get(), precision);
  } else {
    acb_abs(distance.get(), box, precision);
    arb_sub_ui(distance.get(), distance.get(), 1, precision);
    arb_abs(distance.get(), distance.get());
  }
  // arb_lt holds only when proven for all points of both balls, so a box too wide to tell gives
  // false, like one clearly off the boundary.
  return arb_lt(distance.get(), band.get()) != 0;
}

}  // namespace ob::control
