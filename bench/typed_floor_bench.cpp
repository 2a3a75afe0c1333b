// The typed floor of the exact cases of the comparison with GNU Octave: the model's own
// algorithm (exact characteristic polynomial and Aberth sweeps until they settle or repeat;
// Kronecker system, fraction-free elimination and the exact checks) on plain doubles and 128-bit
// machine integers, or GMP integers where those do not fit (the dense integer and decimal
// versions), run twice as the check harness runs a procedure twice. The inputs start as
// the doubles the request reader gives and the answers end as rounded doubles; reading the JSON
// request and writing the answer are left out. Benchmarks are named "typed_floor/<case>", beside
// "octave_comparison/<case>" of the engine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "typed_floor_exact.h"
#include "typed_floor_roots.h"

namespace {

using typed_floor::Complex;
using typed_floor::IntegerMatrix;
using Matrix = std::vector<std::vector<double>>;

const Matrix kA = {{-2, 1, 0, 0, 0, 0}, {1, -2, 1, 0, 0, 0}, {0, 1, -2, 1, 0, 0},
                   {0, 0, 1, -2, 1, 0}, {0, 0, 0, 1, -2, 1}, {0, 0, 0, 0, 1, -2}};
const std::vector<double> kB = {0, 0, 0, 0, 0, 1};
// The dense integer and decimal versions (bench/octave_comparison_cases.tsv).
const Matrix kDense = {{-7, 1, 2, -1, 1, 1},  {1, -6, 1, -1, 1, 1}, {2, 1, -7, 1, -1, 1},
                       {-1, 1, 1, -5, 1, -1}, {1, -1, 1, 1, -6, 1}, {1, 2, -1, 1, 1, -7}};
const std::vector<double> kDenseB = {1, 0, 2, -1, 1, 1};
const Matrix kDecimal = {{-7.2, 1.3, 2.1, -0.6, 1.4, 0.8}, {0.9, -6.4, 1.2, -1.1, 0.7, 1.3},
                         {2.2, 1.1, -6.8, 0.6, -1.3, 1.2}, {-0.8, 1.2, 0.9, -5.3, 1.1, -0.7},
                         {1.3, -0.9, 1.4, 0.8, -6.1, 1.2}, {0.7, 1.8, -1.2, 1.3, 0.9, -7.4}};
const std::vector<double> kDecimalB = {1.2, 0.5, 2.1, -0.7, 1.3, 0.9};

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

template <class Integer>
std::optional<Spectrum> spectrum(const IntegerMatrix<Integer>& A) {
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
template <class Integer>
Matrix shown(const IntegerMatrix<Integer>& N) {
  Matrix P(N.n, std::vector<double>(N.n));
  for (std::size_t i = 0; i < N.n; ++i) {
    for (std::size_t j = 0; j < N.n; ++j) {
      P[i][j] = typed_floor::round12(typed_floor::quotient(N.at(i, j), N.denominator));
    }
  }
  return P;
}

struct LyapunovAnswer {
  Matrix P;
  bool definite = false;
};

// ctrl_lyapunov: A stable, then A^T P + P A + Q = 0 and whether P is positive definite.
template <class Integer>
std::optional<LyapunovAnswer> lyapunov(const Matrix& A_floats, const Matrix& Q_floats) {
  const auto A = typed_floor::exact_matrix<Integer>(A_floats);
  const auto Q = typed_floor::exact_matrix<Integer>(Q_floats);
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
template <class Integer>
std::optional<LyapunovAnswer> gramian(const Matrix& A_floats, const std::vector<double>& B) {
  const auto A = typed_floor::exact_matrix<Integer>(A_floats);
  Matrix outer(B.size(), std::vector<double>(B.size()));
  for (std::size_t i = 0; i < B.size(); ++i) {
    for (std::size_t j = 0; j < B.size(); ++j) outer[i][j] = B[i] * B[j];
  }
  const auto weight = typed_floor::exact_matrix<Integer>(outer);
  if (!A || !weight) return std::nullopt;
  const std::optional<Spectrum> s = spectrum(*A);
  if (!s || !s->stable) return std::nullopt;
  IntegerMatrix<Integer> M = *A;
  for (std::size_t i = 0; i < M.n; ++i) {
    for (std::size_t j = 0; j < M.n; ++j) M.at(i, j) = A->at(j, i);
  }
  const auto solution = typed_floor::solve_lyapunov(M, *weight);
  if (!solution) return std::nullopt;
  const std::optional<Integer> det = typed_floor::determinant(solution->N);
  if (!det) return std::nullopt;
  return LyapunovAnswer{shown(solution->N), *det != 0};
}

// Each case is computed twice, as the check harness re-runs the procedure; an iteration is those
// two runs and nothing else (bench/measure-tables counts one iteration's instructions).
template <class Compute>
void run_twice(benchmark::State& state, Compute compute) {
  for (auto _ : state) {
    for (int run = 0; run < 2; ++run) {
      const auto answer = compute();
      if (!answer) {
        state.SkipWithError("the typed computation did not fit");
        return;
      }
      benchmark::DoNotOptimize(answer);
    }
  }
}

// On machine integers where every value fits, on GMP integers otherwise, as the engine.
template <template <class> class Compute, class... Inputs>
auto on_integers(const Inputs&... inputs) {
  auto result = Compute<typed_floor::Int128>::of(inputs...);
  return result ? result : Compute<mpz_class>::of(inputs...);
}

template <class Integer>
struct Eigenvalues {
  static std::optional<Spectrum> of(const Matrix& A_floats) {
    const auto A = typed_floor::exact_matrix<Integer>(A_floats);
    return A ? spectrum(*A) : std::nullopt;
  }
};
template <class Integer>
struct Lyapunov {
  static std::optional<LyapunovAnswer> of(const Matrix& A) { return lyapunov<Integer>(A, identity(6)); }
};
template <class Integer>
struct Gramian {
  static std::optional<LyapunovAnswer> of(const Matrix& A, const std::vector<double>& B) {
    return gramian<Integer>(A, B);
  }
};

// Each plant's three cases, named "typed_floor/<case><suffix>".
struct Plant {
  const char* suffix;
  const Matrix& A;
  const std::vector<double>& B;
};

const bool kRegistered = [] {
  for (const Plant& plant :
       {Plant{"", kA, kB}, Plant{"_dense", kDense, kDenseB}, Plant{"_decimal", kDecimal, kDecimalB}}) {
    const auto add = [&](const char* name, auto compute) {
      benchmark::RegisterBenchmark((std::string("typed_floor/") + name + plant.suffix).c_str(),
                                   [compute](benchmark::State& state) { run_twice(state, compute); })
          ->Unit(benchmark::kMicrosecond);
    };
    const Matrix* A = &plant.A;
    const std::vector<double>* B = &plant.B;
    add("eigenvalues_6x6", [A] { return on_integers<Eigenvalues>(*A); });
    add("lyapunov_6x6", [A] { return on_integers<Lyapunov>(*A); });
    add("ctrb_gramian_6x6", [A, B] { return on_integers<Gramian>(*A, *B); });
  }
  return true;
}();

}  // namespace
