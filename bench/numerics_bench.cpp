// The polynomial and matrix numerics at the sizes the procedures pass: roots of degree 2 to 8 (real
// and in complex pairs), a
// 4 x 4 matrix exponential, a 4 x 4 continuous Riccati solve, a 6 x 6 exact Lyapunov solve and
// 6 x 6 exact characteristic polynomials.
// Every operation but the roots' certification goes through the runtime, so these are also the
// costs on the work meter.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "matrix/fast_paths/exact_work_price.h"
#include "matrix/fast_paths/integer_kronecker_system.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_exponential.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/triangular_lyapunov.h"
#include "numerics/certified_work.h"
#include "numerics/root_list.h"
#include "runtime/value.h"
#include "runtime/work_meter.h"

namespace {

using ob::rt::PyValue;
using ob::rt::ValueList;

PyValue float_vector(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(PyValue::from_float(x));
  return ob::rt::make_list(std::move(items));
}

PyValue float_matrix(const std::vector<std::vector<double>>& rows) {
  ValueList items;
  for (const auto& row : rows) items.push_back(float_vector(row));
  return ob::rt::make_list(std::move(items));
}

// (s + 1)(s + 2)...(s + degree): distinct real roots spread over a decade.
PyValue product_polynomial(std::int64_t degree) {
  std::vector<double> p{1.0};
  for (std::int64_t k = 1; k <= degree; ++k) {
    p.push_back(0.0);
    for (std::size_t i = p.size() - 1; i > 0; --i) p[i] += static_cast<double>(k) * p[i - 1];
  }
  return float_vector(p);
}

void BM_Roots(benchmark::State& state) {
  const PyValue p = product_polynomial(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ob::control::roots(p));
}
BENCHMARK(BM_Roots)->DenseRange(2, 8);

// s^(n-1) + 2 s^(n-2) + ... + n: a real root or none and complex pairs near the unit circle.
void BM_RootsComplexPairs(benchmark::State& state) {
  std::vector<double> p;
  for (std::int64_t k = 1; k <= state.range(0) + 1; ++k) p.push_back(static_cast<double>(k));
  const PyValue coefficients = float_vector(p);
  for (auto _ : state) benchmark::DoNotOptimize(ob::control::roots(coefficients));
}
BENCHMARK(BM_RootsComplexPairs)->DenseRange(2, 8);

void BM_TransitionMatrix4x4(benchmark::State& state) {
  const ob::control::SquareMatrix A{
      {-1.5, 0.25, 0.0, 0.5, 0.5, -2.0, 1.0, 0.0, 0.0, 0.75, -3.0, 1.25, 1.0, 0.0, -0.5, -1.0}, 4};
  for (auto _ : state) benchmark::DoNotOptimize(ob::control::shown_transition_matrix(A, 1.0));
}
BENCHMARK(BM_TransitionMatrix4x4);

void BM_SolveCare4x4(benchmark::State& state) {
  const PyValue A = float_matrix({{0.61, -1.05, 1.04, -0.5},
                                  {0.57, -0.74, -1.19, -0.12},
                                  {1.33, 1.05, -1.16, -0.47},
                                  {1.45, -1.11, 0.26, 1.5}});
  const PyValue B = float_vector({1.27, 1.82, -0.58, -1.76});
  const PyValue Q = float_matrix({{2.46, 1.49, 0.39, 1.55},
                                  {1.49, 2.69, 0.34, 1.63},
                                  {0.39, 0.34, 1.47, 0.51},
                                  {1.55, 1.63, 0.51, 2.76}});
  const PyValue R = PyValue::from_float(2.53);
  for (auto _ : state) benchmark::DoNotOptimize(ob::control::solve_care(A, B, Q, R));
}
BENCHMARK(BM_SolveCare4x4)->Unit(benchmark::kMillisecond);

// The slowest problem of each order among the irrational solutions with an exact 0
// (tests/golden/control_riccati_conjugate_zeros.txt): the solve, its exact 0s decided by their
// conjugates, and the closed loop's poles, with LoopPoles::Shown as the regulators ask.
struct RiccatiCase {
  std::vector<std::vector<double>> A;
  std::vector<double> B, Q;  // Q diagonal
  double R;
  bool discrete;
};

const RiccatiCase kConjugateZeroCases[] = {
    {{{1, 1}, {0, 0}}, {1, 1}, {}, 1, false},
    {{{-1, 0, 0}, {1, -1, 0}, {1, 0, 0}}, {-2, 2, 1}, {2, 3, 2}, 1, true},
    {{{2.5, 0, 0, 0}, {0, -2.8, 0, 0}, {0, 0, -2.7, 0}, {0, 0, 0, 2.7}},
     {-1.7, -1.3, -1.7, -1.9},
     {3, 1, 3, 3},
     0.5,
     false},
    {{{-2, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, -2.1, 0, 0}, {0, 0, 0, -2.6, 0}, {0, 0, 0, 0, -2.2}},
     {0.6, 2, 1.6, -1.3, -0.8},
     {0.5, 0.5, 1, 1, 1},
     2,
     false},
    {{{-3, 0, 0, 0, 0, 0},
      {0, 1.3, 0, 0, 0, 0},
      {0, 0, 3, 0, 0, 0},
      {0, 0, 0, -0.1, 0, 0},
      {0, 0, 0, 0, -0.2, 0},
      {0, 0, 0, 0, 0, -1.1}},
     {-1.7, 2, 1.9, 1.6, -0.7, -0.7},
     {0.5, 1.5, 1, 0.5, 1, 1},
     1,
     false},
};

void BM_RiccatiConjugateZeros(benchmark::State& state) {
  const RiccatiCase& c = kConjugateZeroCases[state.range(0) - 2];
  const std::size_t n = c.A.size();
  std::vector<std::vector<double>> Q(n, std::vector<double>(n));
  // The order-2 case's Q is [[1, 1], [1, 2]].
  for (std::size_t i = 0; i < n; ++i) Q[i][i] = c.Q.empty() ? static_cast<double>(i + 1) : c.Q[i];
  if (c.Q.empty()) Q[0][1] = Q[1][0] = 1;
  const PyValue A = float_matrix(c.A), B = float_vector(c.B), Qv = float_matrix(Q);
  const PyValue R = PyValue::from_float(c.R);
  const auto solve = c.discrete ? ob::control::solve_dare : ob::control::solve_care;
  for (auto _ : state) benchmark::DoNotOptimize(solve(A, B, Qv, R, ob::control::LoopPoles::Shown));
}
BENCHMARK(BM_RiccatiConjugateZeros)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

// Decimal entries as the Lyapunov procedure receives them, converted to exact Fractions: their
// denominators are powers of two near 2^52, which the 36 x 36 elimination multiplies together.
void BM_ExactLyapunov6x6(benchmark::State& state) {
  const PyValue A = ob::control::to_fraction_matrix(float_matrix({{-3.21, -0.81, -0.43, 1.3, -0.91, -0.64},
                                                                  {-1.63, -4.49, 1.45, 0.29, 0.69, 0.57},
                                                                  {-0.44, 0.6, -2.21, 1.85, 0.04, -1.09},
                                                                  {0.92, 1.21, -1.53, -2.62, -1.14, -1.95},
                                                                  {0.22, -0.93, 0.32, -0.15, -2.77, -1.86},
                                                                  {0.52, -1.56, -1.07, 0.3, 0.98, -4.23}}))
                        .value();
  const PyValue Q = ob::control::to_fraction_matrix(float_matrix({{2.59, -0.28, -0.63, 0.71, 0.45, -0.62},
                                                                  {-0.28, 2.79, -0.07, 0.01, -0.29, -0.21},
                                                                  {-0.63, -0.07, 2.39, -0.34, -0.01, 0.94},
                                                                  {0.71, 0.01, -0.34, 2.71, 1.06, -0.44},
                                                                  {0.45, -0.29, -0.01, 1.06, 3.05, -0.26},
                                                                  {-0.62, -0.21, 0.94, -0.44, -0.26, 1.73}}))
                        .value();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ob::control::exact_lyapunov_solution(A, Q, ob::control::LyapunovForm::Continuous));
}
BENCHMARK(BM_ExactLyapunov6x6)->Unit(benchmark::kMillisecond);

// The characteristic polynomial of a 6 x 6 Fraction matrix: integer entries (the recursion fits
// in machine integers), and the decimal entries above (their powers of two near 2^52 do not).
void BM_ExactCharPoly6x6(benchmark::State& state) {
  const PyValue integers = float_matrix({{-2, 1, 0, 0, 0, 0},
                                         {1, -2, 1, 0, 0, 0},
                                         {0, 1, -2, 1, 0, 0},
                                         {0, 0, 1, -2, 1, 0},
                                         {0, 0, 0, 1, -2, 1},
                                         {0, 0, 0, 0, 1, -2}});
  const PyValue decimals = float_matrix({{-3.21, -0.81, -0.43, 1.3, -0.91, -0.64},
                                         {-1.63, -4.49, 1.45, 0.29, 0.69, 0.57},
                                         {-0.44, 0.6, -2.21, 1.85, 0.04, -1.09},
                                         {0.92, 1.21, -1.53, -2.62, -1.14, -1.95},
                                         {0.22, -0.93, 0.32, -0.15, -2.77, -1.86},
                                         {0.52, -1.56, -1.07, 0.3, 0.98, -4.23}});
  const PyValue A = ob::control::to_fraction_matrix(state.range(0) == 0 ? integers : decimals).value();
  for (auto _ : state) benchmark::DoNotOptimize(ob::control::char_poly(A));
}
BENCHMARK(BM_ExactCharPoly6x6)->Arg(0)->Arg(1);

// The time of one priced step of the exact Lyapunov solves (product_steps at the longest operand,
// as each route charges it), from which matrix/fast_paths/exact_work_price.h prices them: the
// fraction-free elimination of a dense A (arguments: 0, n, spread, form) and the substitution of
// an upper triangular A (1, n, spread, form). A's diagonal is -2 n (or 0.5 for the discrete
// form), its other entries uniform(-1, 1), every other one of them times 2^-spread, so the
// integers run from a word to tens of thousands of bits. The priced steps are read back from the
// charge; ns_per_priced_step is processor time over them.
void BM_ExactSolvePricedStep(benchmark::State& state) {
  using ob::control::LyapunovForm;
  const bool triangular = state.range(0) == 1;
  const auto n = static_cast<std::size_t>(state.range(1));
  const double small = std::ldexp(1.0, -static_cast<int>(state.range(2)));
  const LyapunovForm form = state.range(3) == 0 ? LyapunovForm::Continuous : LyapunovForm::Discrete;
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0)), q(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    q[i][i] = 1.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j)
        a[i][j] = form == LyapunovForm::Continuous ? -2.0 * static_cast<double>(n) : 0.5;
      else if (!triangular || i < j)
        a[i][j] = uniform(random) * ((i + j) % 2 == 0 ? small : 1.0) / static_cast<double>(n);
    }
  }
  const PyValue A = ob::control::to_fraction_matrix(float_matrix(a)).value();
  const PyValue Q = ob::control::to_fraction_matrix(float_matrix(q)).value();
  ob::rt::WorkMeter& meter = ob::rt::work_meter();
  const std::uint64_t before = meter.steps;
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  for (auto _ : state) {
    if (triangular)
      benchmark::DoNotOptimize(ob::control::triangular_lyapunov_solution(A, Q, form));
    else
      benchmark::DoNotOptimize(ob::control::kronecker_numerators_on_integers(A, Q, form));
  }
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  const double nanoseconds =
      1e9 * static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec);
  // A priced step is charged runs * t * budget / (the runs' picoseconds), t as exact_work_price.h has it.
  const auto step = triangular ? ob::control::kSubstitutionStep : ob::control::kEliminationStep;
  const double charge_per_step =
      static_cast<double>(ob::control::kExactSolveRunsPerRequest * step.picoseconds) *
      static_cast<double>(ob::control::kRequestWorkBudget) /
      static_cast<double>(ob::control::kExactSolveRunsPicoseconds);
  const double priced = static_cast<double>(meter.steps - before) / charge_per_step;
  state.counters["priced_steps"] = priced / static_cast<double>(state.iterations());
  state.counters["ns_per_priced_step"] = nanoseconds / priced;
}
BENCHMARK(BM_ExactSolvePricedStep)
    ->ArgsProduct({{0}, {2, 4}, {0, 50, 200, 600, 1000}, {0, 1}})
    ->ArgsProduct({{0}, {6}, {0, 50, 200, 400}, {0, 1}})
    ->ArgsProduct({{1}, {2, 4, 6, 8, 12, 16}, {0, 50, 200, 600, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
