// No input may keep a matrix routine running without end: loops over entries are bounded by the
// sizes, the iterations by their caps, and every runtime operation counts on the work meter, so a
// limit set around a computation ends any of them with "work limit".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/hurwitz_matrix.h"
#include "matrix/linear_solve.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix_test_support.h"
#include "named_results.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_loop_bounds_test {

using namespace testing;

// Sets a work limit `steps` ahead for one call and lifts it afterwards.
class WorkLimit {
 public:
  explicit WorkLimit(std::uint64_t steps) { rt::work_meter().limit = rt::work_meter().steps + steps; }
  ~WorkLimit() {
    rt::work_meter().limit = std::numeric_limits<std::uint64_t>::max();
    rt::work_meter().interrupted = false;
  }
};

std::uint64_t steps_of(const std::function<rt::PyResult()>& call) {
  const std::uint64_t before = rt::work_meter().steps;
  static_cast<void>(call());
  return rt::work_meter().steps - before;
}

TEST(MatrixLoopBounds, RiccatiSolvesWithANanWeightEndAtOnce) {
  // The doubling's, Newton's and the proof's steps are charged as they run; a NaN weight can have
  // no finite solution at any precision, so the solve ends before its first step and only the
  // controllability test is charged: less than one exact Lyapunov solve of the same order costs
  // ten times over.
  const std::uint64_t solve = steps_of(
      [] { return exact_lyapunov_solution(lit("[[Q(-1)]]"), lit("[[Q(2)]]"), LyapunovForm::Continuous); });

  const std::uint64_t care = steps_of(
      [] { return riccati_pair(solve_care(lit("[[0.0]]"), lit("[1.0]"), lit("[[1.0]]"), lit("nan"))); });
  const std::uint64_t dare = steps_of(
      [] { return riccati_pair(solve_dare(lit("[[0.0]]"), lit("[1.0]"), lit("[[1.0]]"), lit("nan"))); });
  EXPECT_LT(care, 10 * solve);
  EXPECT_LT(dare, 10 * solve);
}

TEST(MatrixLoopBounds, EveryRoutineStopsAtTheWorkLimit) {
  const char* const A = "[[-1.5, 0.25, 0.0], [0.5, -2.0, 1.0], [0.0, 0.75, -3.0]]";
  const char* const B = "[0.0, 0.5, 1.0]";
  const char* const Q = "[[1.0, 0.0, 0.0], [0.0, 2.0, 0.0], [0.0, 0.0, 3.0]]";
  const rt::PyValue exact_A = to_fraction_matrix(lit(A)).value();
  const rt::PyValue exact_Q = to_fraction_matrix(lit(Q)).value();
  const rt::PyValue yes = rt::PyValue::from_bool(true);
  const std::pair<const char*, std::function<rt::PyResult()>> calls[] = {
      {"matrix_rank", [&] { return matrix_rank(exact_A); }},
      {"matrix_det", [&] { return matrix_det(exact_A); }},
      {"is_positive_definite", [&] { return is_positive_definite(exact_Q); }},
      {"matrix_solve", [&] { return matrix_solve(exact_A, lit("[1, 2, 3]"), yes); }},
      {"char_poly", [&] { return char_poly(exact_A); }},
      {"place_poles_ackermann", [&] { return place_poles_ackermann(lit(A), lit(B), lit("[1, 6, 11, 6]")); }},
      {"is_hurwitz_matrix", [&] { return is_hurwitz_matrix(lit(A)); }},
      {"exact_lyapunov_solution",
       [&] { return exact_lyapunov_solution(exact_A, exact_Q, LyapunovForm::Continuous); }},
      {"exact_lyapunov_solution discrete",
       [&] { return exact_lyapunov_solution(exact_A, exact_Q, LyapunovForm::Discrete); }},
      {"solve_care", [&] { return riccati_pair(solve_care(lit(A), lit(B), lit(Q), lit("1.0"))); }},
      {"solve_dare", [&] { return riccati_pair(solve_dare(lit(A), lit(B), lit(Q), lit("1.0"))); }},
  };
  for (const auto& [name, call] : calls) {
    ASSERT_TRUE(call().ok()) << name;
    const std::uint64_t steps = steps_of(call);
    ASSERT_GT(steps, 1u) << name;
    WorkLimit limit(steps / 2);
    EXPECT_EQ(shown(call()), "Unsupported(\"work limit\")") << name;
  }
}

}  // namespace matrix_loop_bounds_test
}  // namespace ob::control
