/*
 * Structured doubling for the Riccati equations in quadruple precision. The state is a triple E,
 * G, H: the discrete form supplies it directly, the continuous one through a Cayley transform, and
 * H then tends to the stabilising P. Each doubling builds a new triple from the old one, until H
 * stops moving, a system is singular, H is no longer finite or the limit is reached. The result is
 * empty only if no H was ever formed.
 */
#include "matrix/riccati_doubling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/elimination.h"
#include "matrix/quad_arithmetic.h"
#include "matrix/quad_numbers.h"

namespace ob::control {
namespace {

// k doublings do the work of 2^k steps of the plain recursion, so ten already stand for 1024.
constexpr int kDoublings = 100;
QuadMatrix widened(const Matrix& M) {
  QuadMatrix W;
  for (const Vector& row : M) W.emplace_back(row.begin(), row.end());
  return W;
}

QuadMatrix transposed(const QuadMatrix& X) {
  QuadMatrix T = X;
  for (std::size_t i = 0; i < X.size(); ++i)
    for (std::size_t j = 0; j < X.size(); ++j) T[i][j] = X[j][i];
  return T;
}

// X is taken by value, so the caller's matrix is not scaled.
QuadMatrix multiple(QuadFloat c, QuadMatrix X) {
  for (QuadVector& row : X)
    for (QuadFloat& x : row) x *= c;
  return X;
}

// c X + Y.
QuadMatrix added(QuadFloat c, const QuadMatrix& X, const QuadMatrix& Y) {
  QuadMatrix Z = Y;
  for (std::size_t i = 0; i < X.size(); ++i) quad_add_multiple(Z[i].data(), c, X[i].data(), X.size());
  return Z;
}

// M^-1 Y by the one elimination; nothing for an exactly singular M.
std::optional<QuadMatrix> solved(const QuadMatrix& M, const QuadMatrix& Y) {
  const std::size_t n = M.size();
  QuadMatrix rows = M;
  for (std::size_t i = 0; i < n; ++i) rows[i].insert(rows[i].end(), Y[i].begin(), Y[i].end());
  TypedElimination<QuadFloatNumbers> elimination(std::move(rows));
  if (!elimination.eliminate()) return std::nullopt;
  return elimination.solution();
}

// At a discrete start E = A, G = B B^T / R and H = Q. G and H are symmetric, and the update
// formulas rely on it.
struct Doubling {
  QuadMatrix E, G, H;
};

// The discrete form as it stands.
Doubling discrete_start(const RiccatiOperands& o) {
  QuadMatrix G(o.n, QuadVector(o.n));
  // B[i] is widened before the product, which is then formed in quadruple precision rather than
  // rounded to a double.
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) G[i][j] = QuadFloat(o.B[i]) * o.B[j] / o.R;
  return {widened(o.A), std::move(G), widened(o.Q)};
}

// The continuous form taken to the discrete one by the Cayley transform with g = 1 + |A|_inf.
std::optional<Doubling> continuous_start(const RiccatiOperands& o) {
  const std::size_t n = o.n;
  const Doubling d = discrete_start(o);
  QuadFloat g = 0;
  for (const Vector& row : o.A) {
    QuadFloat row_sum = 0;
    for (double a : row) row_sum += std::fabs(a);
    g = std::max(g, row_sum);
  }
  g += 1;
  const QuadMatrix I = quad_identity(n);
  const QuadMatrix Ag = added(-g, I, d.E);
  const std::optional<QuadMatrix> Ag_inverse = solved(Ag, I);
  if (!Ag_inverse) return std::nullopt;
  const QuadMatrix W = added(1, quad_times(d.H, quad_times(*Ag_inverse, d.G)), transposed(Ag));
  const QuadMatrix V = added(1, quad_times(d.G, quad_times(transposed(*Ag_inverse), d.H)), Ag);
  const std::optional<QuadMatrix> V_inverse = solved(V, I);
  const std::optional<QuadMatrix> W_inverse = solved(W, I);
  if (!V_inverse || !W_inverse) return std::nullopt;
  // For A = 0 and B = Q = R = 1, g = 1, Ag = -1 and V = W = -2, which gives E = 0, G = 1 and H =
  // 1, already the solution P = 1.
  return Doubling{added(2 * g, *V_inverse, I),
                  multiple(2 * g, quad_times(*Ag_inverse, quad_times(d.G, *W_inverse))),
                  multiple(2 * g, quad_times(*W_inverse, quad_times(d.H, *Ag_inverse)))};
}

// Rounding makes the two halves of a product differ slightly; averaging each pair stops that drift
// from growing over the doublings.
QuadMatrix symmetrised(const QuadMatrix& X) {
  QuadMatrix S = X;
  for (std::size_t i = 0; i < X.size(); ++i)
    for (std::size_t j = i; j < X.size(); ++j)
      S[i][j] = S[j][i] = quad_product(quad_sum(X[i][j], X[j][i]), 0.5);
  return S;
}

}  // namespace

std::optional<QuadMatrix> doubling_riccati_solution(const RiccatiOperands& o, RiccatiForm form) {
  std::optional<Doubling> d = form == RiccatiForm::Continuous ? continuous_start(o) : discrete_start(o);
  if (!d) return std::nullopt;
  const QuadMatrix I = quad_identity(o.n);
  // The last H formed; nothing before the first doubling.
  std::optional<QuadMatrix> last;
  for (int k = 0; k < kDoublings; ++k) {
    // From A = 2 and B = Q = R = 1 the inverse of I + G H is 1/2, so H goes from 1 to 3 and then
    // to 4.2, nearing P = 2 + sqrt(5), about 4.236.
    const std::optional<QuadMatrix> W_inverse = solved(added(1, quad_times(d->G, d->H), I), I);
    if (!W_inverse) return last;
    const QuadMatrix WE = quad_times(*W_inverse, d->E);
    const QuadMatrix ET = transposed(d->E);
    QuadMatrix H = symmetrised(added(1, quad_times(ET, quad_times(d->H, WE)), d->H));
    const double change = largest_magnitude(added(-1, d->H, H));
    const double size = largest_magnitude(H);
    if (!std::isfinite(size)) return last;
    last = H;
    // The settled step's E and G would not be used.
    if (change <= kQuadRounding * size) return H;  // settled at quadruple rounding
    // E and G are built from the old triple, so d is replaced only once both are ready.
    QuadMatrix E = quad_times(d->E, WE);
    QuadMatrix G =
        symmetrised(added(1, quad_times(d->E, quad_times(*W_inverse, quad_times(d->G, ET))), d->G));
    d = Doubling{std::move(E), std::move(G), std::move(H)};
  }
  // At the limit the last H is returned although it has not settled, so a caller must judge it for
  // itself.
  return d->H;
}

}  // namespace ob::control
