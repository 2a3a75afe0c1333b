#include "matrix/riccati_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ob::control {
namespace {

constexpr int kCorrections = 20;
constexpr int kPatience = 3;

// The correction's accumulation and the residual run in quad precision: a residual of P held in
// doubles cannot fall below the rounding of P times the size of the closed loop, and the
// correction can be no more accurate than the residual it removes.
using Wide = __float128;
using WideMatrix = std::vector<std::vector<Wide>>;

WideMatrix widened(const Matrix& M) {
  WideMatrix W;
  for (const Vector& row : M) W.emplace_back(row.begin(), row.end());
  return W;
}

// K = B^T P / R, or (R + B^T P B)^-1 B^T P A.
std::vector<Wide> wide_gain(const RiccatiOperands& o, const WideMatrix& P, RiccatiForm form) {
  const std::size_t n = o.n;
  std::vector<Wide> PB(n, Wide(0)), K(n, Wide(0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) PB[i] += P[i][j] * o.B[j];
  Wide divisor = o.R;
  if (form == RiccatiForm::Continuous) {
    K = PB;
  } else {
    for (std::size_t i = 0; i < n; ++i) divisor += o.B[i] * PB[i];
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) K[i] += PB[j] * o.A[j][i];
  }
  for (Wide& k : K) k /= divisor;
  return K;
}

// The solution x of M x = y from the augmented rows [M | y], by Gaussian elimination with
// partial pivoting; nothing for an exactly singular M.
std::optional<std::vector<Wide>> wide_solve(WideMatrix rows) {
  const std::size_t m = rows.size();
  auto magnitude = [](Wide x) { return x < 0 ? -x : x; };
  for (std::size_t col = 0; col < m; ++col) {
    std::size_t pivot = col;
    for (std::size_t i = col + 1; i < m; ++i)
      if (magnitude(rows[i][col]) > magnitude(rows[pivot][col])) pivot = i;
    if (rows[pivot][col] == 0) return std::nullopt;
    std::swap(rows[col], rows[pivot]);
    for (std::size_t i = col + 1; i < m; ++i) {
      const Wide factor = rows[i][col] / rows[col][col];
      if (factor == 0) continue;
      for (std::size_t j = col; j <= m; ++j) rows[i][j] -= factor * rows[col][j];
    }
  }
  std::vector<Wide> x(m);
  for (std::size_t i = m; i-- > 0;) {
    Wide sum = rows[i][m];
    for (std::size_t j = i + 1; j < m; ++j) sum -= rows[i][j] * x[j];
    x[i] = sum / rows[i][i];
  }
  return x;
}

// X with Acl^T X + X Acl + E = 0 (continuous) or Acl^T X Acl - X + E = 0 (discrete), as the
// Kronecker system of its n^2 entries (X[k][l] at k n + l), symmetrised. Written and solved in
// quad precision: on an ill-conditioned equation a system rounded to doubles gives corrections
// with no correct digit, and the steps stall far above the rounding level of P.
std::optional<WideMatrix> lyapunov_correction(const WideMatrix& Acl, const WideMatrix& E, RiccatiForm form) {
  const std::size_t n = Acl.size();
  const std::size_t m = n * n;
  WideMatrix rows(m, std::vector<Wide>(m + 1, Wide(0)));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<Wide>& row = rows[i * n + j];
      row[m] = -E[i][j];
      for (std::size_t k = 0; k < n; ++k)
        for (std::size_t l = 0; l < n; ++l) {
          if (form == RiccatiForm::Continuous) {
            row[k * n + l] = (l == j ? Acl[k][i] : Wide(0)) + (k == i ? Acl[l][j] : Wide(0));
          } else {
            row[k * n + l] = Acl[k][i] * Acl[l][j] - (k == i && l == j ? Wide(1) : Wide(0));
          }
        }
    }
  std::optional<std::vector<Wide>> x = wide_solve(std::move(rows));
  if (!x) return std::nullopt;
  WideMatrix X(n, std::vector<Wide>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) X[i][j] = ((*x)[i * n + j] + (*x)[j * n + i]) / 2;
  return X;
}

// The Riccati residual at P written on the closed loop of its gain K: Acl^T P + P Acl + Q +
// R K K^T, or Acl^T P Acl - P + Q + R K K^T. It equals the equation's own residual up to a term
// quadratic in the rounding of K, and its terms are of the size of P rather than of A^T P A.
struct ClosedLoopResidual {
  WideMatrix Acl, value;
};

ClosedLoopResidual closed_loop_residual(const RiccatiOperands& o, const WideMatrix& P, RiccatiForm form) {
  const std::size_t n = o.n;
  const std::vector<Wide> K = wide_gain(o, P, form);
  WideMatrix Acl(n, std::vector<Wide>(n)), PAcl(n, std::vector<Wide>(n, Wide(0)));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Acl[i][j] = o.A[i][j] - o.B[i] * K[j];
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) PAcl[i][j] += P[i][k] * Acl[k][j];
  const bool continuous = form == RiccatiForm::Continuous;
  ClosedLoopResidual r{Acl, WideMatrix(n, std::vector<Wide>(n))};
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      Wide first = Wide(0);
      for (std::size_t k = 0; k < n; ++k) first += Acl[k][i] * (continuous ? P[k][j] : PAcl[k][j]);
      const Wide second = continuous ? PAcl[i][j] : -P[i][j];
      r.value[i][j] = first + second + o.Q[i][j] + o.R * K[i] * K[j];
    }
  return r;
}

// The largest entry's magnitude, as a double.
double largest_size(const WideMatrix& M) {
  double largest = 0.0;
  for (const std::vector<Wide>& row : M)
    for (Wide x : row) largest = std::max(largest, std::fabs(static_cast<double>(x)));
  return largest;
}

}  // namespace

RefinedRiccati refine_riccati_solution(const RiccatiOperands& o, RiccatiForm form) {
  WideMatrix P = widened(o.P);
  ClosedLoopResidual residual = closed_loop_residual(o, P, form);
  WideMatrix best = P;
  double best_size = largest_size(residual.value);
  // From a stabilising P the Newton steps converge, but the residual may first grow while a
  // poor start is corrected; they stop once it has not improved for kPatience steps.
  for (int step = 0, idle = 0; step < kCorrections && idle < kPatience; ++step) {
    std::optional<WideMatrix> X = lyapunov_correction(residual.Acl, residual.value, form);
    if (!X) break;
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) P[i][j] += (*X)[i][j];
    residual = closed_loop_residual(o, P, form);
    const double size = largest_size(residual.value);
    if (!std::isfinite(size)) break;
    idle = size < best_size ? 0 : idle + 1;
    if (size < best_size) {
      best = P;
      best_size = size;
    }
  }
  RefinedRiccati refined{zeros(o.n), Vector(o.n)};
  const std::vector<Wide> K = wide_gain(o, best, form);
  for (std::size_t i = 0; i < o.n; ++i) {
    for (std::size_t j = 0; j < o.n; ++j) refined.P[i][j] = static_cast<double>(best[i][j]);
    refined.K[i] = static_cast<double>(K[i]);
  }
  return refined;
}

}  // namespace ob::control
