#pragma once
// What the exact Lyapunov solves' work costs on a request's budget, from the measured speed of
// the steps they price. Both routes price their work in the certified routines' steps
// (product_steps, numerics/certified_work.h: (bits / 64)^1.6 at the longest operand). The budget,
// kRequestWorkBudget steps, is a second of processor time. A figures request runs the exact solve
// up to four times, each run held to a budget of its own (its answer and the check's re-run, and
// the two of the sample in flight when the figures' 250 ms sampling window closes), so the four
// runs share the 750 ms the window leaves: a priced step measured at t picoseconds at its slowest
// is charged 4 t / 6,250 budget steps, and four runs that each spend their whole budget on such
// steps take 750 ms together.

#include <cstdint>

namespace ob::control {

// The runs of one request that may each spend a whole budget on its exact solve, and the
// processor time they share, in picoseconds.
inline constexpr std::uint64_t kExactSolveRunsPerRequest = 4;
inline constexpr std::uint64_t kExactSolveRunsPicoseconds = 750'000'000'000;

// A route's slowest measured time for one priced step, in picoseconds.
struct PricedStepTime {
  std::uint64_t picoseconds;
};

// Measured by bench/numerics_bench.cpp (BM_ExactSolvePricedStep; docs/performance.md has the
// table): the slowest over the runs of a millisecond or more, where the fixed part of a run
// (reading A and Q, writing the system) is a few percent. The fraction-free elimination's
// products and exact divisions (fraction_free_solve) took 2.0 to 4.4 ns a priced step, orders 4
// and 6 with minors up to tens of thousands of bits; the substitution's rational products, sums
// and quotients (triangular_lyapunov), whose gcds weigh most at a few hundred bits, 0.8 to 13.4 ns.
inline constexpr PricedStepTime kEliminationStep{4'400};
inline constexpr PricedStepTime kSubstitutionStep{13'400};

// The budget steps that `priced` steps of that speed are charged, rounded up.
std::uint64_t exact_work_charge(std::uint64_t priced, PricedStepTime slowest);

}  // namespace ob::control
