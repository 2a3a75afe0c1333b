// The typed floor of three exact cases of the comparison with GNU Octave: the model's own
// algorithm (exact characteristic polynomial and Aberth sweeps until they settle or repeat;
// Kronecker system, fraction-free elimination and the exact checks) on plain doubles and 128-bit
// machine integers, run twice as the check harness runs a procedure twice. The inputs start as
// the doubles the request reader gives and the answers end as rounded doubles; reading the JSON
// request and writing the answer are left out. Benchmarks are named "typed_floor/<case>", beside
// "octave_comparison/<case>" of the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "typed_floor_exact.h"
#include "typed_floor_roots.h"

namespace {

using typed_floor::Complex;
using typed_floor::IntegerMatrix;
using Matrix = std::vector<std::vector<double>>;

const Matrix kA = {{-2, 1, 0, 0, 0, 0}, {1, -2, 1, 0, 0, 0}, {0, 1, -2, 1, 0, 0},
                   {0, 0, 1, -2, 1, 0}, {0, 0, 0, 1, -2, 1}, {0, 0, 0, 0, 1, -2}};

Matrix identity(std::size_t n) {
  Matrix I(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) I[i][i] = 1.0;
  return I;
}

// The eigenvalues, their polynomial rounded, the largest real part and whether it is below 0.
struct Spectrum {
  std::vector<double> coefficients;
  std::vector<Complex> roots;
  double largest_real = 0.0;
  bool stable = false;
};

std::optional<Spectrum> spectrum(const IntegerMatrix& A) {
  std::optional<std::vector<double>> p = typed_floor::char_poly(A);
  if (!p) return std::nullopt;
  Spectrum s{*p, typed_floor::roots(*p), 0.0, false};
  s.largest_real = s.roots[0].real();
  for (Complex z : s.roots) s.largest_real = std::max(s.largest_real, z.real());
  s.stable = s.largest_real < 0.0;
  for (double& c : s.coefficients) c = typed_floor::round12(c);
  return s;
}

// N / D as rounded doubles.
Matrix shown(const IntegerMatrix& N) {
  Matrix P(N.n, std::vector<double>(N.n));
  for (std::size_t i = 0; i < N.n; ++i) {
    for (std::size_t j = 0; j < N.n; ++j) {
      P[i][j] = typed_floor::round12(static_cast<double>(N.at(i, j)) / static_cast<double>(N.denominator));
    }
  }
  return P;
}

struct LyapunovAnswer {
  Matrix P;
  bool definite = false;
};

// ctrl_lyapunov: A stable, then A^T P + P A + Q = 0 and whether P is positive definite.
std::optional<LyapunovAnswer> lyapunov(const Matrix& A_floats, const Matrix& Q_floats) {
  const auto A = typed_floor::exact_matrix(A_floats);
  const auto Q = typed_floor::exact_matrix(Q_floats);
  if (!A || !Q) return std::nullopt;
  const std::optional<Spectrum> s = spectrum(*A);
  if (!s || !s->stable) return std::nullopt;
  const auto solution = typed_floor::solve_lyapunov(*A, *Q);
  if (!solution) return std::nullopt;
  const std::optional<bool> definite = typed_floor::positive_definite(solution->N);
  if (!definite) return std::nullopt;
  return LyapunovAnswer{shown(solution->N), *definite};
}

// ctrl_ctrb_gramian: A stable, then A W + W A^T + B B^T = 0 and whether det W is not zero.
std::optional<LyapunovAnswer> gramian(const Matrix& A_floats, const std::vector<double>& B) {
  const auto A = typed_floor::exact_matrix(A_floats);
  Matrix outer(B.size(), std::vector<double>(B.size()));
  for (std::size_t i = 0; i < B.size(); ++i) {
    for (std::size_t j = 0; j < B.size(); ++j) outer[i][j] = B[i] * B[j];
  }
  const auto weight = typed_floor::exact_matrix(outer);
  if (!A || !weight) return std::nullopt;
  const std::optional<Spectrum> s = spectrum(*A);
  if (!s || !s->stable) return std::nullopt;
  IntegerMatrix M = *A;
  for (std::size_t i = 0; i < M.n; ++i) {
    for (std::size_t j = 0; j < M.n; ++j) M.at(i, j) = A->at(j, i);
  }
  const auto solution = typed_floor::solve_lyapunov(M, *weight);
  if (!solution) return std::nullopt;
  const std::optional<typed_floor::Int128> det = typed_floor::determinant(solution->N);
  if (!det) return std::nullopt;
  return LyapunovAnswer{shown(solution->N), *det != 0};
}

// Each case is computed twice, as the check harness re-runs the procedure.
template <class Compute>
void run_twice(benchmark::State& state, Compute compute) {
  if (!compute()) {
    state.SkipWithError("the typed computation did not fit");
    return;
  }
  for (auto _ : state) {
    for (int run = 0; run < 2; ++run) benchmark::DoNotOptimize(compute());
  }
}

void BM_Eigenvalues6x6(benchmark::State& state) {
  run_twice(state, [] {
    const auto A = typed_floor::exact_matrix(kA);
    return A ? spectrum(*A) : std::nullopt;
  });
}
BENCHMARK(BM_Eigenvalues6x6)->Name("typed_floor/eigenvalues_6x6")->Unit(benchmark::kMicrosecond);

void BM_Lyapunov6x6(benchmark::State& state) {
  run_twice(state, [] { return lyapunov(kA, identity(6)); });
}
BENCHMARK(BM_Lyapunov6x6)->Name("typed_floor/lyapunov_6x6")->Unit(benchmark::kMicrosecond);

void BM_CtrbGramian6x6(benchmark::State& state) {
  run_twice(state, [] { return gramian(kA, {0, 0, 0, 0, 0, 1}); });
}
BENCHMARK(BM_CtrbGramian6x6)->Name("typed_floor/ctrb_gramian_6x6")->Unit(benchmark::kMicrosecond);

}  // namespace
