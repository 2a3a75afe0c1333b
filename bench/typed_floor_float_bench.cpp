// The typed floor of the two float cases of the comparison with GNU Octave, lqr_6x6 and zoh_deg8:
// the algorithm the engine is prescribed (the same iterations, tolerances and stopping rules, the
// root finder of typed_floor_roots.h) written on plain doubles, with no runtime values, no work
// meter and no exact arithmetic (the rank and stability tests on doubles instead), run twice as
// the check harness runs a procedure twice, and its answer written as text. lqr_6x6's Riccati
// solve is already typed in the engine (the doubling and Newton's error bound in quadruple
// precision): the floor calls those steps themselves. The distance from the
// engine's octave_comparison/<case> to this is what the runtime values, the exact checks and the
// work meter cost; the distance from this to Octave is the algorithm's own. Benchmarks are named
// "typed_floor/<case>".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "matrix/riccati_doubling.h"
#include "matrix/riccati_newton.h"
#include "typed_floor_roots.h"

namespace typed_floor_float_bench {

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;
using typed_floor::Complex;
using typed_floor::roots;

Matrix identity(std::size_t n) {
  Matrix I(n, Vector(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) I[i][i] = 1.0;
  return I;
}

Matrix product(const Matrix& X, const Matrix& Y) {
  const std::size_t n = X.size(), m = Y.size(), p = Y[0].size();
  Matrix P(n, Vector(p, 0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < p; ++j) {
      double total = 0.0;
      for (std::size_t k = 0; k < m; ++k) total += X[i][k] * Y[k][j];
      P[i][j] = total;
    }
  return P;
}

Vector times_vector(const Matrix& X, const Vector& v) {
  Vector out(X.size(), 0.0);
  for (std::size_t i = 0; i < X.size(); ++i)
    for (std::size_t j = 0; j < v.size(); ++j) out[i] += X[i][j] * v[j];
  return out;
}

double norm_inf(const Matrix& M) {
  double largest = 0.0;
  for (const Vector& row : M) {
    double total = 0.0;
    for (double x : row) total += std::fabs(x);
    largest = std::max(largest, total);
  }
  return largest;
}

std::size_t rank(Matrix M) {
  const std::size_t n = M.size();
  std::size_t r = 0;
  for (std::size_t c = 0; c < n && r < n; ++c) {
    std::size_t p = r;
    for (std::size_t i = r + 1; i < n; ++i)
      if (std::fabs(M[i][c]) > std::fabs(M[p][c])) p = i;
    if (M[p][c] == 0.0) continue;
    std::swap(M[r], M[p]);
    for (std::size_t i = r + 1; i < n; ++i) {
      const double f = M[i][c] / M[r][c];
      for (std::size_t j = c; j < n; ++j) M[i][j] -= f * M[r][j];
    }
    ++r;
  }
  return r;
}

// Faddeev-LeVerrier: the coefficients, highest power first, and the recursion's matrices.
std::pair<Vector, std::vector<Matrix>> char_poly(const Matrix& A) {
  const std::size_t n = A.size();
  Vector c{1.0};
  std::vector<Matrix> matrices;
  Matrix M(n, Vector(n, 0.0));
  for (std::size_t k = 1; k <= n; ++k) {
    M = product(A, M);
    for (std::size_t i = 0; i < n; ++i) M[i][i] += c.back();
    matrices.push_back(M);
    const Matrix AM = product(A, M);
    double trace = 0.0;
    for (std::size_t i = 0; i < n; ++i) trace += AM[i][i];
    c.push_back(-trace / static_cast<double>(k));
  }
  return {c, matrices};
}

void write_numbers(std::string& out, const Vector& values) {
  char text[32];
  for (double x : values) {
    std::snprintf(text, sizeof text, "%.12g,", x);
    out += text;
  }
}

void write_roots(std::string& out, const std::vector<Complex>& z) {
  for (Complex x : z) write_numbers(out, {x.real(), x.imag()});
}

// ---- zoh_deg8: the zero-order hold of num / den by the exponential of the augmented matrix.

Matrix matrix_exp(const Matrix& M) {
  const std::size_t n = M.size();
  double norm = norm_inf(M);
  int s = 0;
  while (norm > 0.5) {
    norm /= 2.0;
    ++s;
  }
  Matrix Ms = M;
  for (Vector& row : Ms)
    for (double& x : row) x /= std::pow(2.0, s);
  Matrix E = identity(n), T = identity(n);
  for (int k = 1; k <= 29; ++k) {
    T = product(T, Ms);
    for (Vector& row : T)
      for (double& x : row) x *= 1.0 / k;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) E[i][j] += T[i][j];
    if (norm_inf(T) <= 1e-18 * norm_inf(E)) break;
  }
  for (int k = 0; k < s; ++k) E = product(E, E);
  return E;
}

std::string zero_order_hold(const Vector& num, const Vector& den, double T) {
  const std::size_t n = den.size() - 1;
  std::string out;
  write_roots(out, roots(den));  // the poles' sizes decide the method
  Vector a(den.size()), b(n + 1, 0.0);
  for (std::size_t k = 0; k <= n; ++k) a[k] = den[k] / den[0];
  for (std::size_t k = 0; k < num.size(); ++k) b[n + 1 - num.size() + k] = num[k] / den[0];
  Matrix aug(n + 1, Vector(n + 1, 0.0));
  for (std::size_t j = 0; j < n; ++j) aug[0][j] = -a[j + 1] * T;
  for (std::size_t i = 1; i < n; ++i) aug[i][i - 1] = T;
  aug[0][n] = T;
  const Matrix E = matrix_exp(aug);
  Matrix Phi(n, Vector(n));
  Vector gamma(n), C(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) Phi[i][j] = E[i][j];
    gamma[i] = E[i][n];
    C[i] = b[i + 1] - b[0] * a[i + 1];
  }
  const auto [dz, matrices] = char_poly(Phi);
  Vector nz{b[0] * dz[0]};
  for (std::size_t k = 0; k < n; ++k) {
    const Vector v = times_vector(matrices[k], gamma);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += C[i] * v[i];
    nz.push_back(s + b[0] * dz[k + 1]);
  }
  write_numbers(out, nz);
  write_numbers(out, dz);
  return out;
}

// ---- lqr_6x6: the Riccati solve's own typed steps (the doubling, then Newton's error bound, in
// quadruple precision), checked on doubles, and the poles.

Matrix ctrb(const Matrix& A, const Vector& B) {
  const std::size_t n = A.size();
  std::vector<Vector> cols{B};
  while (cols.size() < n) cols.push_back(times_vector(A, cols.back()));
  Matrix W(n, Vector(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) W[i][j] = cols[j][i];
  return W;
}

Matrix closed_loop(const Matrix& A, const Vector& B, const Vector& K) {
  Matrix Acl = A;
  for (std::size_t i = 0; i < A.size(); ++i)
    for (std::size_t j = 0; j < A.size(); ++j) Acl[i][j] -= B[i] * K[j];
  return Acl;
}

// Routh's test on doubles, standing in for the exact one.
bool hurwitz(const Vector& p) {
  Vector upper, lower;
  for (std::size_t k = 0; k < p.size(); ++k) (k % 2 == 0 ? upper : lower).push_back(p[k]);
  for (std::size_t row = 0; row + 1 < p.size(); ++row) {
    if (upper[0] <= 0.0 || lower.empty() || lower[0] <= 0.0) return lower.empty() && upper[0] > 0.0;
    Vector next;
    for (std::size_t k = 0; k + 1 < upper.size(); ++k)
      next.push_back(upper[k + 1] - upper[0] * (k + 1 < lower.size() ? lower[k + 1] : 0.0) / lower[0]);
    upper = lower;
    lower = next;
  }
  return true;
}

// The largest entry of A^T P + P A - P B B^T P / R + Q.
double residual_size(const Matrix& A, const Vector& B, const Matrix& Q, double R, const Matrix& P) {
  const std::size_t n = A.size();
  const Matrix PA = product(P, A);
  const Vector PB = times_vector(P, B);
  double largest = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      largest = std::max(largest, std::fabs(PA[j][i] + PA[i][j] - PB[i] * PB[j] / R + Q[i][j]));
  return largest;
}

std::string lqr(const Matrix& A, const Vector& B, const Matrix& Q, double R) {
  const std::size_t n = A.size();
  if (rank(ctrb(A, B)) != n) return "uncontrollable";
  const ob::control::RiccatiOperands o{A, Q, ob::control::zeros(n), B, R, n};
  std::optional<ob::control::QuadMatrix> start =
      ob::control::doubling_riccati_solution(o, ob::control::RiccatiForm::Continuous);
  if (!start) return "refused";
  const ob::control::NewtonSolution solution =
      ob::control::newton_riccati_solution(o, std::move(*start), ob::control::RiccatiForm::Continuous);
  const Matrix& P = solution.P;
  const Matrix Acl = closed_loop(A, B, solution.K);
  if (!(solution.error <= 1e-12) ||
      residual_size(A, B, Q, R, P) > 1e-8 * (norm_inf(Q) + 2.0 * norm_inf(product(P, A))) ||
      !hurwitz(char_poly(Acl).first))
    return "refused";
  std::string out;
  write_numbers(out, solution.K);
  for (const Vector& row : P) write_numbers(out, row);
  write_roots(out, roots(char_poly(Acl).first));
  return out;
}

void BM_TypedFloorZohDeg8(benchmark::State& state) {
  const Vector num{1, 2, 3, 4, 5, 6, 7, 8};
  const Vector den{1, 36, 546, 4536, 22449, 67284, 118124, 109584, 40320};
  for (auto _ : state) {
    for (int run = 0; run < 2; ++run) benchmark::DoNotOptimize(zero_order_hold(num, den, 0.1));
  }
}
BENCHMARK(BM_TypedFloorZohDeg8)->Name("typed_floor/zoh_deg8")->Unit(benchmark::kMicrosecond);

void BM_TypedFloorLqr6x6(benchmark::State& state) {
  Matrix A(6, Vector(6, 0.0));
  for (std::size_t i = 0; i < 6; ++i) {
    A[i][i] = -2.0;
    if (i > 0) A[i][i - 1] = 1.0;
    if (i + 1 < 6) A[i][i + 1] = 1.0;
  }
  const Vector B{0, 0, 0, 0, 0, 1};
  for (auto _ : state) {
    for (int run = 0; run < 2; ++run) benchmark::DoNotOptimize(lqr(A, B, identity(6), 1.0));
  }
}
BENCHMARK(BM_TypedFloorLqr6x6)->Name("typed_floor/lqr_6x6")->Unit(benchmark::kMicrosecond);

}  // namespace typed_floor_float_bench
