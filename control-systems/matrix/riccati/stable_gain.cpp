/*
 * Proves on balls that the closed loop is stable: gains_stabilise forms A - B K and its
 * characteristic polynomial, which the discrete form first passes through bilinear_image, and
 * routh_stable tests the coefficients. False means only that no proof was found, so wide balls can
 * give it for a stable loop too.
 */
#include "matrix/riccati/stable_gain.h"

#include <cstddef>
#include <vector>

namespace ob::control {
namespace {

// Coefficients highest power first, n + 1 of them for degree n (zeros where p is shorter).
std::vector<Arb> highest_first(const ArbPoly& p, slong degree) {
  std::vector<Arb> c(static_cast<std::size_t>(degree + 1));
  for (slong k = 0; k <= degree; ++k)
    arb_poly_get_coeff_arb(c[static_cast<std::size_t>(degree - k)].get(), p.get(), k);
  return c;
}

// Routh's test: every root of the polynomial (highest power first) strictly left of the axis for
// every polynomial in the balls.
bool routh_stable(std::vector<Arb> c, slong prec) {
  if (arb_is_negative(c[0].get())) {
    for (Arb& x : c) arb_neg(x.get(), x.get());
  }
  // In the discrete form this coefficient is (-1)^n p(-1), which is 0 for a pole at z = -1.
  if (!arb_is_positive(c[0].get())) return false;
  const std::size_t n = c.size() - 1, width = n / 2 + 1;
  std::vector<std::vector<Arb>> rows(2, std::vector<Arb>(width));
  // Coefficients alternate between the first two rows: s^3 + 2s^2 + 3s + 4 gives [1, 3] and [2,
  // 4], then (2*3 - 1*4) / 2 = 1 and 4, a positive first column.
  for (std::size_t k = 0; k <= n; ++k) arb_set(rows[k % 2][k / 2].get(), c[k].get());
  Arb t;
  for (std::size_t step = 0; step + 1 < n; ++step) {
    // These references point into rows and may dangle after the push_back below, so each step
    // binds them afresh.
    const std::vector<Arb>& a = rows[rows.size() - 2];
    const std::vector<Arb>& b = rows.back();
    // The pivot must be proven positive before it divides the new row.
    if (!arb_is_positive(b[0].get())) return false;
    std::vector<Arb> next(width);
    for (std::size_t j = 0; j + 1 < width; ++j) {
      arb_mul(next[j].get(), b[0].get(), a[j + 1].get(), prec);
      arb_mul(t.get(), a[0].get(), b[j + 1].get(), prec);
      arb_sub(next[j].get(), next[j].get(), t.get(), prec);
      arb_div(next[j].get(), next[j].get(), b[0].get(), prec);
    }
    rows.push_back(std::move(next));
  }
  for (const std::vector<Arb>& row : rows)
    if (!arb_is_positive(row[0].get())) return false;
  return true;
}

// (1 - s)^n p((1 + s) / (1 - s)).
void bilinear_image(ArbPoly& out, const ArbPoly& p, slong degree, slong prec) {
  ArbPoly one_plus, one_minus, term, a, b;
  arb_poly_set_coeff_si(one_plus.get(), 0, 1);
  arb_poly_set_coeff_si(one_plus.get(), 1, 1);
  arb_poly_set_coeff_si(one_minus.get(), 0, 1);
  arb_poly_set_coeff_si(one_minus.get(), 1, -1);
  arb_poly_zero(out.get());
  Arb c;
  // Each term is p_k (1 + s)^k (1 - s)^(n-k), so no division is needed: z - 0.5 becomes 0.5 +
  // 1.5s, with its root at -1/3.
  for (slong k = 0; k <= degree; ++k) {
    arb_poly_pow_ui(a.get(), one_plus.get(), static_cast<ulong>(k), prec);
    arb_poly_pow_ui(b.get(), one_minus.get(), static_cast<ulong>(degree - k), prec);
    arb_poly_mul(term.get(), a.get(), b.get(), prec);
    arb_poly_get_coeff_arb(c.get(), p.get(), k);
    arb_poly_scalar_mul(term.get(), term.get(), c.get(), prec);
    arb_poly_add(out.get(), out.get(), term.get(), prec);
  }
}

}  // namespace

bool gains_stabilise(const RiccatiBalls& o, const ArbMatrix& K, slong prec) {
  ArbMatrix Acl(o.n, o.n), Kt(1, o.n), BK(o.n, o.n);
  arb_mat_transpose(Kt.get(), K.get());
  arb_mat_mul(BK.get(), o.B.get(), Kt.get(), prec);
  arb_mat_sub(Acl.get(), o.A.get(), BK.get(), prec);
  ArbPoly p;
  arb_mat_charpoly(p.get(), Acl.get(), prec);
  if (o.form == RiccatiForm::Continuous) return routh_stable(highest_first(p, o.n), prec);
  ArbPoly q;
  bilinear_image(q, p, o.n, prec);
  return routh_stable(highest_first(q, o.n), prec);
}

}  // namespace ob::control
