// The typed fast paths against the runtime-value path they stand in for: on seeded random
// inputs, special values and failing cases included, both give the same result texts (every
// float's shortest repr, so the same bits up to a NaN's payload), the same errors and the same
// work-meter steps, with and without a work limit that cuts the computation short.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/fast_paths.h"
#include "matrix/ackermann.h"
#include "matrix/exact_elimination.h"
#include "matrix/linear_solve.h"
#include "matrix/lyapunov.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix_test_support.h"
#include "runtime/arithmetic.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"
#include "shown_result.h"

namespace ob::control {
namespace fast_path_equivalence_test {

using namespace test_values;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Outcome {
  std::string shown;
  std::uint64_t steps;
  bool interrupted;
};

// Runs `compute` on a fresh meter with this limit.
Outcome measured(const std::function<rt::PyResult()>& compute, std::uint64_t limit) {
  rt::WorkMeter& meter = rt::work_meter();
  meter = rt::WorkMeter{};
  meter.limit = limit;
  const std::string text = shown(compute());
  const Outcome outcome{text, meter.steps, meter.interrupted};
  meter = rt::WorkMeter{};
  return outcome;
}

// The same measure with every fast path off.
Outcome measured_on_reference_path(const std::function<rt::PyResult()>& compute, std::uint64_t limit) {
  ReferencePathOnly reference_only;
  return measured(compute, limit);
}

void expect_same_on_both_paths(const std::function<rt::PyResult()>& compute, const std::string& label,
                               std::mt19937_64& random) {
  const Outcome fast = measured(compute, std::numeric_limits<std::uint64_t>::max());
  const Outcome reference = measured_on_reference_path(compute, std::numeric_limits<std::uint64_t>::max());
  ASSERT_EQ(fast.shown, reference.shown) << label;
  ASSERT_EQ(fast.steps, reference.steps) << label;
  // A limit somewhere inside the computation: both stop at the same step with the same error.
  const std::uint64_t limit = std::uniform_int_distribution<std::uint64_t>(0, reference.steps)(random);
  const Outcome cut_fast = measured(compute, limit);
  const Outcome cut_reference = measured_on_reference_path(compute, limit);
  ASSERT_EQ(cut_fast.shown, cut_reference.shown) << label << " limit " << limit;
  ASSERT_EQ(cut_fast.steps, cut_reference.steps) << label << " limit " << limit;
  ASSERT_EQ(cut_fast.interrupted, cut_reference.interrupted) << label << " limit " << limit;
}

// A coefficient: mostly ordinary numbers, sometimes a special value.
double random_coefficient(std::mt19937_64& random) {
  static const double kSpecial[] = {0.0, -0.0, kInf, -kInf, kNaN, 1e-300, -5e-320, 1e300, -1e308, 1.0, -1.0};
  std::uniform_int_distribution<int> kind(0, 19);
  const int k = kind(random);
  if (k == 0) return kSpecial[std::uniform_int_distribution<std::size_t>(0, std::size(kSpecial) - 1)(random)];
  if (k <= 4) return static_cast<double>(std::uniform_int_distribution<int>(-9, 9)(random));
  return std::uniform_real_distribution<double>(-20.0, 20.0)(random) *
         std::pow(10.0, std::uniform_int_distribution<int>(-8, 8)(random));
}

PyValue float_list(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(f(x));
  return L(items);
}

// (s + r)^k expanded: repeated roots, the hard case for the iteration.
PyValue random_matrix(std::mt19937_64& random, std::size_t rows, std::size_t cols) {
  ValueList matrix;
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<double> row;
    for (std::size_t c = 0; c < cols; ++c) row.push_back(random_coefficient(random));
    matrix.push_back(float_list(row));
  }
  return L(matrix);
}

using MatrixMaker = PyValue (*)(std::mt19937_64& random, std::size_t rows, std::size_t cols);

// The n x m and m x p operands of a product, each size from 1 to 6.
std::pair<PyValue, PyValue> random_product_operands(std::mt19937_64& random, MatrixMaker make) {
  std::uniform_int_distribution<std::size_t> size(1, 6);
  const std::size_t n = size(random), m = size(random), p = size(random);
  PyValue A = make(random, n, m);
  return {A, make(random, m, p)};
}

TEST(FastPathEquivalence, MatrixProductsOnRandomAndSpecialEntries) {
  std::mt19937_64 random(42);
  for (int trial = 0; trial < 300; ++trial) {
    const auto operands = random_product_operands(random, random_matrix);
    const PyValue& A = operands.first;
    const PyValue& B = operands.second;
    expect_same_on_both_paths([&] { return mat_mul(A, B); }, "trial " + std::to_string(trial), random);
  }
}

TEST(FastPathEquivalence, MatrixProductsThatTheFastPathLeavesToTheRuntime) {
  std::mt19937_64 random(3);
  const PyValue square = L({L({f(1.5), f(-2.0)}), L({f(0.25), f(4.0)})});
  const std::vector<std::pair<PyValue, PyValue>> cases = {
      {square, square},
      {L({L({i(1), f(2.0)}), L({f(3.0), f(4.0)})}), square},         // an int entry
      {L({L({frac(1, 3), f(2.0)}), L({f(3.0), f(4.0)})}), square},   // a Fraction entry
      {L({L({f(1.0)}), L({f(3.0), f(4.0)})}), square},               // a short row: IndexError
      {square, L({L({f(1.0), f(2.0)}), L({f(3.0)})})},               // a short row of B
      {square, L({})},                                               // no rows: IndexError
      {L({}), square},                                               // an empty product
      {L({L({f(1.0), f(2.0), f(9.0)})}), square},                    // a longer row of A
      {L({L({c(1.0, 2.0), f(2.0)}), L({f(3.0), f(4.0)})}), square},  // a complex entry
      {L({L({f(-1.0), f(0.0)}), L({f(0.0), f(-1.0)})}), L({L({f(0.0)}), L({f(-0.0)})})},  // signed zeros
  };
  for (const auto& [A, B] : cases)
    expect_same_on_both_paths([&A = A, &B = B] { return mat_mul(A, B); }, shown(A), random);
}

TEST(FastPathEquivalence, SumsScalingsAndDotProductsOnRandomAndSpecialEntries) {
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 300; ++trial) {
    std::uniform_int_distribution<std::size_t> size(1, 6);
    const std::size_t n = size(random), m = size(random);
    const PyValue X = random_matrix(random, n, m);
    const PyValue Y = random_matrix(random, size(random), size(random));  // the common block is summed
    const PyValue c = f(random_coefficient(random));
    const PyValue v = L(random_matrix(random, 1, m).as_list()[0].as_list());
    const PyValue w = L(random_matrix(random, 1, size(random)).as_list()[0].as_list());
    const std::string label = "trial " + std::to_string(trial);
    expect_same_on_both_paths([&] { return mat_add(X, Y); }, label + " add", random);
    expect_same_on_both_paths([&] { return mat_scale(X, c); }, label + " scale", random);
    expect_same_on_both_paths([&] { return vec_dot(v, w); }, label + " dot", random);
    expect_same_on_both_paths([&] { return mat_vec_mul(X, v); }, label + " matrix-vector", random);
  }
}

TEST(FastPathEquivalence, SumsScalingsAndDotProductsThatTheFastPathLeavesToTheRuntime) {
  std::mt19937_64 random(5);
  const PyValue square = L({L({f(1.5), f(-2.0)}), L({f(0.25), f(4.0)})});
  const PyValue mixed = L({L({i(1), frac(1, 3)}), L({f(0.25), c(0.0, 1.0)})});
  const std::vector<PyValue> others = {mixed, L({}), L({L({f(1.0)}), L({})}), L({f(1.0), f(2.0)})};
  for (const PyValue& other : others) {
    expect_same_on_both_paths([&] { return mat_add(square, other); }, "add " + shown(other), random);
    expect_same_on_both_paths([&] { return mat_add(other, square); }, "add to " + shown(other), random);
  }
  for (const PyValue& scale : {i(3), frac(1, 2), c(0.0, 2.0), f(-0.0)}) {
    expect_same_on_both_paths([&] { return mat_scale(square, scale); }, "scale " + shown(scale), random);
    expect_same_on_both_paths([&] { return mat_scale(mixed, scale); }, "scale mixed " + shown(scale), random);
  }
  const std::vector<std::pair<PyValue, PyValue>> dots = {
      {L({}), L({f(1.0)})},                // no terms: the int 0
      {L({i(1), i(2)}), L({i(3), i(4)})},  // exact terms
      {L({f(0.1), f(0.2)}), L({frac(1, 3), f(1.0)})},
      {L({f(1e308), f(1e308)}), L({f(10.0), f(-10.0)})},
      {L({f(0.1), f(0.1), f(0.1)}), L({f(1.0), f(1.0), f(1.0), f(9.0)})},
  };
  for (const auto& [v, w] : dots)
    expect_same_on_both_paths([&v = v, &w = w] { return vec_dot(v, w); }, shown(v), random);
}

PyValue random_fraction_matrix(std::mt19937_64& random, std::size_t rows, std::size_t cols) {
  std::uniform_int_distribution<int> numerator(-9, 9), denominator(1, 7), zero(0, 3);
  ValueList matrix;
  for (std::size_t r = 0; r < rows; ++r) {
    ValueList row;
    for (std::size_t c = 0; c < cols; ++c)
      row.push_back(zero(random) == 0 ? frac(0) : frac(numerator(random), denominator(random)));
    matrix.push_back(L(row));
  }
  return L(matrix);
}

// Integer Fractions of about `bits` bits (small multiples of 2^bits, give or take a little), so
// that powers and products pass 128 bits early, late or never.
PyValue random_integer_matrix(std::mt19937_64& random, std::size_t rows, std::size_t cols,
                              unsigned long bits) {
  std::uniform_int_distribution<int> small(-3, 3);
  ValueList matrix;
  for (std::size_t r = 0; r < rows; ++r) {
    ValueList row;
    for (std::size_t c = 0; c < cols; ++c) row.push_back(frac(small(random) * pow2(bits) + small(random)));
    matrix.push_back(L(row));
  }
  return L(matrix);
}

TEST(FastPathEquivalence, ExactSolvesOnRandomFractionSystems) {
  std::mt19937_64 random(99);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 7)(random);
    const PyValue M = random_fraction_matrix(random, n, n);  // sparse enough to be singular at times
    const PyValue rhs_rows =
        random_fraction_matrix(random, n, std::uniform_int_distribution<std::size_t>(1, 3)(random));
    ValueList rhs_vector;
    for (const PyValue& row : rhs_rows.as_list()) rhs_vector.push_back(row.as_list()[0]);
    const std::string label = "trial " + std::to_string(trial);
    expect_same_on_both_paths([&] { return matrix_solve(M, rhs_rows, b(true)); }, label + " matrix", random);
    expect_same_on_both_paths([&] { return matrix_solve(M, L(rhs_vector), b(true)); }, label + " vector",
                              random);
  }
}

TEST(FastPathEquivalence, ExactMatrixProductsAndCharacteristicPolynomials) {
  std::mt19937_64 random(13);
  for (int trial = 0; trial < 100; ++trial) {
    std::uniform_int_distribution<std::size_t> size(1, 6);
    const auto operands = random_product_operands(random, random_fraction_matrix);
    const PyValue& A = operands.first;
    const PyValue& B = operands.second;
    const std::size_t n = A.as_list().size();
    const PyValue square = random_fraction_matrix(random, n, n);
    const std::string label = "trial " + std::to_string(trial);
    const PyValue other =
        random_fraction_matrix(random, size(random), size(random));  // the common block is summed
    expect_same_on_both_paths([&] { return mat_mul(A, B); }, label, random);
    expect_same_on_both_paths([&] { return mat_add(A, other); }, label + " add", random);
    expect_same_on_both_paths([&] { return mat_scale(A, frac(trial - 50, 7)); }, label + " scale", random);
    expect_same_on_both_paths([&] { return char_poly(square); }, label + " char_poly", random);
    expect_same_on_both_paths([&] { return char_poly_coefficients(square); }, label + " coefficients",
                              random);
    expect_same_on_both_paths([&] { return matrix_det(square); }, label + " det", random);
    expect_same_on_both_paths([&] { return is_positive_definite(square); }, label + " definite", random);
  }
  // Past the size bound: a product, then only the sum of two products that each fit.
  const PyValue longest = frac(pow2(rt::kMaxExactIntegerBits - 1));
  const std::vector<std::pair<PyValue, PyValue>> cases = {
      {L({L({frac(pow2(3000000))})}), L({L({frac(1, 3)})})},
      {L({L({frac(pow2(3000000), 7)})}), L({L({frac(pow2(3000000))})})},
      {L({L({longest, longest})}), L({L({frac(1)}), L({frac(1)})})},
      {L({L({longest, longest})}), L({L({frac(1)}), L({frac(-1)})})},
      {L({L({frac(1, 2), i(1)})}), L({L({frac(1)}), L({frac(1)})})},     // an int entry
      {L({L({frac(1, 2)})}), L({L({frac(1), frac(2)}), L({frac(1)})})},  // B's rows differ
  };
  for (const auto& [A, B] : cases)
    expect_same_on_both_paths([&A = A, &B = B] { return mat_mul(A, B); }, shown(B), random);
  const PyValue row_of_longest = L({L({frac(1, 3), longest})});
  expect_same_on_both_paths([&] { return mat_add(row_of_longest, row_of_longest); }, "sum past the bound",
                            random);
  expect_same_on_both_paths([&] { return mat_scale(row_of_longest, frac(3)); }, "scale past the bound",
                            random);
  expect_same_on_both_paths([&] { return mat_scale(row_of_longest, i(1)); }, "an int scale", random);
  expect_same_on_both_paths(
      [&] {
        return mat_add(row_of_longest, L({L({frac(1), f(1.0)})}));
      },
      "a float", random);
  const std::vector<PyValue> determinants = {
      L({L({longest, frac(0)}), L({frac(0), longest})}),     // the pivots' product
      L({L({frac(1, 3), longest}), L({frac(1), frac(1)})}),  // an elimination product
      L({L({frac(0), frac(1)}), L({frac(2), frac(3)})}),     // an exchange
      L({L({frac(1), frac(2)}), L({frac(2), frac(4)})}),     // no second pivot
      L({L({frac(1), frac(2)}), L({frac(2)})}),              // a short row
      L({L({i(1), frac(2)}), L({frac(2), frac(5)})}),        // an int entry
  };
  for (const PyValue& M : determinants)
    expect_same_on_both_paths([&] { return matrix_det(M); }, shown(M), random);
}

// Fraction matrices whose integer recursion (or fraction-free minors) cross 128 bits at
// different steps: entries of 2^bits with small numerators, over denominators up to 2^bits as
// well, so the machine-integer paths run out of room early, late or never and hand the work to
// GMP, which must give the same answer.
PyValue fraction_matrix_near_128_bits(std::mt19937_64& random, std::size_t n, unsigned long bits) {
  std::uniform_int_distribution<int> small(-3, 3), kind(0, 2);
  ValueList rows;
  for (std::size_t r = 0; r < n; ++r) {
    ValueList row;
    for (std::size_t c = 0; c < n; ++c) {
      const int k = kind(random);
      if (k == 0)
        row.push_back(frac(small(random) * pow2(bits) + 1));
      else if (k == 1)
        row.push_back(frac(small(random), pow2(bits) + 3));
      else
        row.push_back(frac(small(random), 2 * r + 1));
    }
    rows.push_back(L(row));
  }
  return L(rows);
}

TEST(FastPathEquivalence, ExactCharacteristicPolynomialsAndSolvesAcrossTheMachineIntegerLimit) {
  std::mt19937_64 random(128);
  for (int trial = 0; trial < 120; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 7)(random);
    const unsigned long bits = std::uniform_int_distribution<unsigned long>(1, 70)(random);
    const PyValue M = fraction_matrix_near_128_bits(random, n, bits);
    const PyValue rhs = random_fraction_matrix(random, n, 2);
    const std::string label = "trial " + std::to_string(trial) + " " + std::to_string(bits) + " bits";
    expect_same_on_both_paths([&] { return char_poly(M); }, label + " char_poly", random);
    expect_same_on_both_paths([&] { return char_poly_coefficients(M); }, label + " coefficients", random);
    expect_same_on_both_paths([&] { return matrix_solve(M, rhs, b(true)); }, label + " solve", random);
  }
  // At the edges of the 128-bit range: the most negative value, its neighbour, entries whose first
  // product just fits or just does not, and a single entry (degree one).
  const PyValue most_negative = frac(-pow2(127));
  const std::vector<PyValue> edges = {
      L({L({most_negative})}),
      L({L({frac(-pow2(127) + 1)})}),
      L({L({frac(pow2(63)), frac(1)}), L({frac(1), frac(pow2(63))})}),
      L({L({frac(pow2(63) + 1), frac(1)}), L({frac(1), frac(pow2(63) + 1)})}),
      L({L({frac(1, pow2(42)), frac(1)}), L({frac(1), frac(1, pow2(42) + 1)})}),
      L({L({frac(-pow2(126)), frac(pow2(126))}), L({frac(pow2(126)), frac(-pow2(126))})}),
  };
  for (const PyValue& M : edges) {
    expect_same_on_both_paths([&] { return char_poly(M); }, shown(M) + " char_poly", random);
    const PyValue rhs = M.as_list().size() == 1 ? L({frac(1)}) : L({frac(1), frac(-1)});
    expect_same_on_both_paths([&] { return matrix_solve(M, rhs, b(true)); }, shown(M) + " solve", random);
  }
}

// Determinants and leading minors whose fraction-free elimination crosses 128 bits early, late or
// never, small matrices that need a row exchange or end at a zero column, and long integers.
TEST(FastPathEquivalence, ExactDeterminantsAcrossTheMachineIntegerLimit) {
  std::mt19937_64 random(64);
  const auto check = [&](const PyValue& M, const std::string& label) {
    expect_same_on_both_paths([&] { return matrix_det(M); }, label + " det", random);
    expect_same_on_both_paths([&] { return is_positive_definite(M); }, label + " definite", random);
  };
  const auto random_trials = [&](int trials, std::size_t largest, unsigned long fewest_bits,
                                 unsigned long most_bits) {
    for (int trial = 0; trial < trials; ++trial) {
      const std::size_t n = std::uniform_int_distribution<std::size_t>(1, largest)(random);
      const unsigned long bits = std::uniform_int_distribution<unsigned long>(fewest_bits, most_bits)(random);
      const PyValue M = fraction_matrix_near_128_bits(random, n, bits);
      check(M, "trial " + std::to_string(trial) + " " + std::to_string(bits) + " bits");
    }
  };
  random_trials(120, 7, 1, 70);
  const std::vector<PyValue> cases = {
      L({L({frac(-pow2(127))})}),                                        // the most negative value
      L({L({frac(0), frac(pow2(63))}), L({frac(-pow2(64)), frac(5)})}),  // 2^127 after an exchange
      L({L({frac(pow2(64)), frac(1)}), L({frac(1), frac(pow2(64))})}),   // the product does not fit
      L({L({frac(0), frac(2), frac(1)}), L({frac(0), frac(1, 3), frac(5)}), L({frac(4), frac(1), frac(1)})}),
      L({L({frac(1), frac(2), frac(3)}), L({frac(2), frac(4), frac(7)}),
         L({frac(1), frac(2), frac(5)})}),                                    // zero column
      L({L({frac(1, 3), frac(1, 5)}), L({frac(1, 7), frac(1, pow2(100))})}),  // d^n past 128 bits
      L({L({frac(2), frac(-1), frac(0)}), L({frac(-1), frac(2), frac(-1)}), L({frac(0), frac(-1), frac(2)})}),
  };
  for (const PyValue& M : cases) check(M, shown(M));
  // Minors on GMP integers within the size proof, and past it (entries of 1.5 million bits), where
  // the elimination on rationals decides.
  random_trials(40, 6, 100, 400);
  const BigInt long_value = pow2(1500000) + 1;
  const std::vector<PyValue> long_cases = {
      L({L({frac(long_value), frac(1)}), L({frac(1), frac(long_value)})}),
      L({L({frac(1, long_value), frac(2)}), L({frac(1, 3), frac(5)})}),
      L({L({frac(0), frac(pow2(300))}), L({frac(pow2(200) + 1), frac(0)})}),  // an exchange
  };
  for (const PyValue& M : long_cases) check(M, "long");
}

// Rows whose scaling to integers differs (the fraction-free solve compares |entry| / scale), rows
// of very different sizes, and fill-in that grows the minors.
TEST(FastPathEquivalence, ExactSolvesWhosePivotsDependOnTheRowScales) {
  std::mt19937_64 random(17);
  const std::vector<std::pair<PyValue, PyValue>> cases = {
      // Scaled to integers the first row reads [7, 2], the second [1, 1]: the second still pivots.
      {L({L({frac(1, 2), frac(1, 7)}), L({frac(1), frac(1)})}), L({frac(1), frac(2)})},
      // Equal magnitudes under different scales: the first of them stays the pivot.
      {L({L({frac(1, 2), frac(1, 3)}), L({frac(-1, 2), frac(1)})}), L({frac(1), frac(2)})},
      {L({L({frac(0), frac(1, 3), frac(2)}), L({frac(1, 1000), frac(0), frac(1)}),
          L({frac(-1, 999), frac(5), frac(0)})}),
       L({frac(1), frac(0), frac(-1)})},
      // Singular only in the last column, after every other pivot.
      {L({L({frac(1, 2), frac(1, 3), frac(5, 6)}), L({frac(2), frac(-1), frac(1)}),
          L({frac(5, 2), frac(-2, 3), frac(11, 6)})}),
       L({frac(1), frac(1), frac(1)})},
  };
  for (const auto& [A, rhs] : cases) {
    expect_same_on_both_paths([&, &A = A, &rhs = rhs] { return matrix_solve(A, rhs, b(true)); }, shown(A),
                              random);
  }
  std::uniform_int_distribution<int> small(-3, 3), exponent(0, 60), denominator(1, 12);
  for (int trial = 0; trial < 60; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(2, 12)(random);
    ValueList rows, rhs;
    for (std::size_t r = 0; r < n; ++r) {
      const BigInt row_size = pow2(exponent(random));
      ValueList row;
      for (std::size_t c = 0; c < n; ++c) row.push_back(frac(small(random) * row_size, denominator(random)));
      rows.push_back(L(row));
      rhs.push_back(frac(small(random), denominator(random)));
    }
    expect_same_on_both_paths([&] { return matrix_solve(L(rows), L(rhs), b(true)); },
                              "trial " + std::to_string(trial), random);
  }
}

// Entries so long that the minors of the fraction-free solve come near the size bound: it then
// leaves the solve to the elimination on rationals, which the runtime path must agree with.
TEST(FastPathEquivalence, ExactSolvesWithEntriesNearTheSizeBound) {
  std::mt19937_64 random(23);
  const std::vector<unsigned long> lengths = {500000, 1500000};  // within the proof, and past it
  for (unsigned long bits : lengths) {
    const BigInt big_value = pow2(bits) + 1;
    const PyValue M = L({L({frac(big_value, 3), frac(1)}), L({frac(1), frac(5, big_value)})});
    const PyValue M_long_denominators =
        L({L({frac(1, big_value), frac(2)}), L({frac(1, 3), frac(1, big_value - 2)})});
    for (const PyValue& A : {M, M_long_denominators}) {
      expect_same_on_both_paths(
          [&] {
            return matrix_solve(A, L({frac(1), frac(1)}), b(true));
          },
          std::to_string(bits) + " bits", random);
    }
  }
}

// A with the given entries, as Fractions of small integers.
PyValue fraction_matrix_of(const std::vector<std::vector<int>>& entries) {
  ValueList rows;
  for (const auto& row : entries) {
    ValueList values;
    for (int x : row) values.push_back(frac(x));
    rows.push_back(L(values));
  }
  return L(rows);
}

// The exact Lyapunov solution on both paths. Where the fast path eliminates the Kronecker system
// on integers it charges the products it makes as it runs, on top of the runtime path's steps,
// and refuses a singular system once it has paid for its products alone: the two give the same
// answer or refusal, an answer for at least the runtime path's steps, and under a work limit
// somewhere inside either computation each gives that same result or stops at the limit.
const std::string kUnsolvedLyapunov =
    "Value(\"the Lyapunov equation could not be solved for these matrices\")";
void expect_same_lyapunov_solution_on_both_paths(const PyValue& A, const PyValue& Q, LyapunovForm form,
                                                 const std::string& label, std::mt19937_64& random) {
  const auto compute = [&] { return exact_lyapunov_solution(A, Q, form); };
  const Outcome fast = measured(compute, std::numeric_limits<std::uint64_t>::max());
  const Outcome reference = measured_on_reference_path(compute, std::numeric_limits<std::uint64_t>::max());
  ASSERT_EQ(fast.shown, reference.shown) << label;
  if (fast.shown != kUnsolvedLyapunov) {
    ASSERT_GE(fast.steps, reference.steps) << label;
  }
  const std::uint64_t limit = std::uniform_int_distribution<std::uint64_t>(0, fast.steps)(random);
  const Outcome cut_fast = measured(compute, limit);
  const Outcome cut_reference = measured_on_reference_path(compute, limit);
  for (const Outcome& cut : {cut_fast, cut_reference}) {
    if (cut.interrupted) {
      ASSERT_EQ(cut.shown, "Unsupported(\"work limit\")") << label << " limit " << limit;
    } else {
      ASSERT_EQ(cut.shown, fast.shown) << label << " limit " << limit;
    }
  }
  ASSERT_EQ(cut_reference.interrupted, limit < reference.steps) << label << " limit " << limit;
  ASSERT_EQ(cut_fast.interrupted, limit < fast.steps) << label << " limit " << limit;
}

// Both exact Lyapunov equations of A and Q on both paths.
void expect_both_lyapunov_forms_same(const PyValue& A, const PyValue& Q, const std::string& label,
                                     std::mt19937_64& random) {
  expect_same_lyapunov_solution_on_both_paths(A, Q, LyapunovForm::Continuous, "continuous " + label, random);
  expect_same_lyapunov_solution_on_both_paths(A, Q, LyapunovForm::Discrete, "discrete " + label, random);
}

// The Kronecker systems of both Lyapunov equations, solvable and singular (eigenvalues of A that
// sum to zero, or multiply to one), up to the 6 x 6 limit of state matrices.
TEST(FastPathEquivalence, ExactLyapunovSystems) {
  std::mt19937_64 random(31);
  const std::vector<PyValue> fixed = {
      fraction_matrix_of({{-2, 1, 0, 0, 0, 0},
                          {1, -2, 1, 0, 0, 0},
                          {0, 1, -2, 1, 0, 0},
                          {0, 0, 1, -2, 1, 0},
                          {0, 0, 0, 1, -2, 1},
                          {0, 0, 0, 0, 1, -2}}),
      fraction_matrix_of({{1, 0}, {0, -1}}),  // continuous: singular
      fraction_matrix_of({{2, 0}, {0, 1}}),   // discrete: an eigenvalue at 1
      fraction_matrix_of({{0, 1}, {-1, 0}}),  // both singular
  };
  std::vector<PyValue> matrices = fixed;
  for (int trial = 0; trial < 24; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, trial < 20 ? 4 : 6)(random);
    matrices.push_back(random_fraction_matrix(random, n, n));
  }
  for (const PyValue& A : matrices) {
    const std::size_t n = A.as_list().size();
    const PyValue Q = random_fraction_matrix(random, n, n);
    expect_both_lyapunov_forms_same(A, Q, shown(A), random);
  }
}

// Kronecker systems written on machine integers whose writing or elimination leaves 128 bits (A and
// Q with long numerators or denominators, so the common scales d e and d^2 e grow too): the
// Fractions' system is then solved as before, with the same answer, refusal and steps.
TEST(FastPathEquivalence, ExactLyapunovSystemsAcrossTheMachineIntegerLimit) {
  std::mt19937_64 random(4096);
  for (int trial = 0; trial < 60; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 4)(random);
    const PyValue A =
        fraction_matrix_near_128_bits(random, n, std::uniform_int_distribution<unsigned long>(1, 40)(random));
    const PyValue Q =
        fraction_matrix_near_128_bits(random, n, std::uniform_int_distribution<unsigned long>(1, 70)(random));
    const std::string label = "trial " + std::to_string(trial) + " " + shown(A) + " " + shown(Q);
    expect_both_lyapunov_forms_same(A, Q, label, random);
  }
  const PyValue Q = L({L({frac(1), frac(0)}), L({frac(0), frac(1, pow2(64) + 1)})});
  const std::vector<PyValue> edges = {
      L({L({frac(-pow2(126)), frac(0)}), L({frac(1), frac(-1)})}),           // 2 A[0][0] does not fit
      L({L({frac(-pow2(63)), frac(1)}), L({frac(0), frac(-1)})}),            // its discrete square does not
      L({L({frac(-1, pow2(64) + 1), frac(0)}), L({frac(0), frac(-1, 3)})}),  // d^2 e past 128 bits
  };
  for (const PyValue& A : edges) {
    expect_both_lyapunov_forms_same(A, Q, shown(A), random);
  }
}

// The exact value of the double nearest to `tenths` / 10: a decimal entry as the request reader
// types it and the exact procedures make it exact (its denominator a power of two near 2^52).
PyValue exact_decimal(int tenths) {
  return PyValue::from_rational(rt::Rational(static_cast<double>(tenths) / 10.0));
}

// A stable-looking n x n matrix of one-decimal entries: diagonal -7.x .. -5.x, others -1.x .. 2.x.
PyValue decimal_matrix(std::mt19937_64& random, std::size_t n, bool small) {
  std::uniform_int_distribution<int> diagonal(-75, -50), other(-14, 22), zero(0, 4);
  ValueList rows;
  for (std::size_t r = 0; r < n; ++r) {
    ValueList row;
    for (std::size_t c = 0; c < n; ++c) {
      const int tenths = r == c ? diagonal(random) : (zero(random) == 0 ? 0 : other(random));
      row.push_back(exact_decimal(small ? tenths / 10 : tenths));
    }
    rows.push_back(L(row));
  }
  return L(rows);
}

// Decimal entries made exact have numerators of about 53 bits over one power of two, so their
// Kronecker systems, determinants and leading minors pass 128 bits at once and run on GMP
// integers: the same solutions, refusals and steps as the Fractions' elimination, also under a
// work limit. Q of decimals too (its own powers of two), of integers, and of long Fractions.
TEST(FastPathEquivalence, ExactLyapunovSystemsOfDecimalEntries) {
  std::mt19937_64 random(1010);
  const auto decimal_q = [&](std::size_t n) {
    ValueList rows;
    std::uniform_int_distribution<int> tenths(-25, 25);
    std::vector<int> v(n);
    for (int& x : v) x = tenths(random);
    for (std::size_t r = 0; r < n; ++r) {
      ValueList row;
      for (std::size_t c = 0; c < n; ++c) {
        row.push_back(PyValue::from_rational(rt::Rational(v[r] / 10.0) * rt::Rational(v[c] / 10.0)));
      }
      rows.push_back(L(row));
    }
    return L(rows);
  };
  for (int trial = 0; trial < 24; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 4)(random);
    const PyValue A = decimal_matrix(random, n, trial % 6 == 5);
    const PyValue Q = trial % 3 == 0   ? decimal_q(n)
                      : trial % 3 == 1 ? random_fraction_matrix(random, n, n)
                                       : fraction_matrix_near_128_bits(random, n, 90);
    const std::string label = "trial " + std::to_string(trial) + " " + shown(A) + " " + shown(Q);
    expect_both_lyapunov_forms_same(A, Q, label, random);
    ASSERT_FALSE(HasFailure());
    const PyValue P = exact_lyapunov_solution(A, Q, LyapunovForm::Continuous).value();
    expect_same_on_both_paths([&] { return matrix_det(P); }, "det " + label, random);
    expect_same_on_both_paths([&] { return is_positive_definite(P); }, "definite " + label, random);
  }
  // A 6 x 6 decimal plant, and systems singular in exact arithmetic: eigenvalues 0.5 and -0.5
  // (continuous), 0.5 and 2 (discrete).
  const PyValue six = decimal_matrix(random, 6, false);
  const PyValue singular =
      L({L({exact_decimal(5), exact_decimal(0)}), L({exact_decimal(3), exact_decimal(-5)})});
  const PyValue unit_product =
      L({L({exact_decimal(5), exact_decimal(1)}), L({exact_decimal(0), exact_decimal(20)})});
  for (const PyValue& A : {six, singular, unit_product}) {
    const PyValue Q = decimal_q(A.as_list().size());
    expect_both_lyapunov_forms_same(A, Q, shown(A), random);
  }
}

// The denominator of degree n with these real poles and complex pairs, its coefficients rounded to
// `decimals` places as an engineer types them (0: integers); the numerator of degree n - 1.
struct TypedTransferFunction {
  std::vector<double> num;
  std::vector<double> den;
};
TypedTransferFunction typed_transfer_function(std::mt19937_64& random, std::size_t n, int decimals) {
  const double unit = std::pow(10.0, decimals);
  std::uniform_int_distribution<int> tenths(1, 99);
  std::vector<double> den{1.0};
  const auto times = [&](const std::vector<double>& factor) {
    std::vector<double> product(den.size() + factor.size() - 1, 0.0);
    for (std::size_t i = 0; i < den.size(); ++i) {
      for (std::size_t j = 0; j < factor.size(); ++j) product[i + j] += den[i] * factor[j];
    }
    den = product;
  };
  while (den.size() <= n) {
    const double a = tenths(random) / 10.0, b = tenths(random) / 10.0;
    if (den.size() + 1 <= n && tenths(random) % 3 == 0) {
      times({1.0, a, a * a / 4 + b});  // a pair at -a/2 +- j sqrt(b)
    } else {
      times({1.0, decimals == 0 ? std::ceil(a) : a});
    }
  }
  TypedTransferFunction tf;
  for (double c : den) tf.den.push_back(std::round(c * unit) / unit);
  for (std::size_t i = 0; i < n; ++i) tf.num.push_back(tenths(random) / (decimals == 0 ? 1.0 : 10.0));
  return tf;
}

// The observability Gramian of the controllable canonical realisation, as the H2 norm solves it
// (its degree-8 Kronecker system is 64 x 64, its minors thousands of bits long): typed decimal and
// integer coefficients of degree 1 to 8, the same Gramian, refusals and steps on both paths, also
// under a work limit.
TEST(FastPathEquivalence, ExactGramiansOfCompanionRealisations) {
  std::mt19937_64 random(8080);
  std::vector<TypedTransferFunction> cases = {
      {{1.1, 2.2, 3.3, 4.4, 5.5, 6.6, 7.7, 8.8},
       {1, 22.9, 221.08, 1170.806, 3702.6485, 7117.45781, 8058.117262, 4861.9193584, 1179.74400544}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 36, 546, 4536, 22449, 67284, 118124, 109584, 40320}},
  };
  for (int trial = 0; trial < 12; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, trial < 8 ? 5 : 8)(random);
    cases.push_back(typed_transfer_function(random, n, trial % 4));
  }
  for (const TypedTransferFunction& tf : cases) {
    const StateSpace ss = tf_to_ss(float_list(tf.num), float_list(tf.den)).value();
    const PyValue A = to_fraction_matrix(ss.A).value();
    const PyValue C = to_fraction_matrix(ss.C).value();
    const std::size_t n = C.as_list().size();
    ValueList Q;
    for (std::size_t i = 0; i < n; ++i) {
      ValueList row;
      for (std::size_t j = 0; j < n; ++j)
        row.push_back(rt::value_mul(C.as_list()[i], C.as_list()[j]).value());
      Q.push_back(L(row));
    }
    expect_same_lyapunov_solution_on_both_paths(A, L(Q), LyapunovForm::Continuous, shown(ss.A), random);
  }
}

// Float matrices and vectors made exact in one pass, special values and other kinds included.
TEST(FastPathEquivalence, FloatMatricesToFractions) {
  std::mt19937_64 random(52);
  for (int trial = 0; trial < 100; ++trial) {
    std::uniform_int_distribution<std::size_t> size(1, 6);
    const PyValue M = random_matrix(random, size(random), size(random));
    const PyValue v = M.as_list()[0];
    expect_same_on_both_paths([&] { return to_fraction_matrix(M); }, "trial " + std::to_string(trial),
                              random);
    expect_same_on_both_paths([&] { return to_fraction_matrix(v); }, "vector " + std::to_string(trial),
                              random);
  }
  const std::vector<PyValue> others = {
      L({}),
      L({L({})}),
      L({L({f(1.0), i(2)})}),
      L({f(0.5), L({f(1.0)})}),
      L({L({f(1.0)}), f(2.0)}),
      L({L({f(-0.0), f(5e-324), f(1.7976931348623157e308)})}),
      L({frac(1, 3), f(0.1)}),
      L({L({c(1.0, 0.0)})}),
  };
  for (const PyValue& M : others)
    expect_same_on_both_paths([&] { return to_fraction_matrix(M); }, shown(M), random);
}

// Operands the typed Kronecker systems leave to the runtime path, and exact sums and products
// that pass the size bound while the system is written: the same result and steps.
TEST(FastPathEquivalence, LyapunovSystemsThatTheFastPathLeavesToTheRuntime) {
  std::mt19937_64 random(41);
  const PyValue longest = frac(pow2(rt::kMaxExactIntegerBits - 1));
  const PyValue A = L({L({frac(-1), frac(1, 2)}), L({frac(0), frac(-3)})});
  const PyValue Q = L({L({frac(1), frac(0)}), L({frac(0), frac(2)})});
  struct Case {
    PyValue A, Q;
  };
  const std::vector<Case> cases = {
      {L({L({longest, frac(1)}), L({frac(1), frac(-1)})}), Q},                   // A[0][0] + A[0][0]
      {L({L({frac(-1), longest}), L({frac(1), frac(-1)})}), Q},                  // fits, then its square
      {L({L({i(-1), frac(1, 2)}), L({frac(0), frac(-3)})}), Q},                  // an int entry
      {A, L({L({frac(1), frac(0)}), L({frac(0)})})},                             // a short row of Q
      {A, L({L({frac(1), frac(0), frac(5)}), L({frac(0), frac(2), frac(5)})})},  // a longer one
      {L({L({f(-1.0), f(0.5)}), L({f(0.0), f(-3.0)})}), L({L({f(1.0), f(0.0)}), L({f(0.0), f(2.0)})})},
      {L({}), L({})},
  };
  for (const Case& t : cases) {
    const std::string label = shown(t.A) + " " + shown(t.Q);
    for (const LyapunovForm form : {LyapunovForm::Continuous, LyapunovForm::Discrete}) {
      expect_same_on_both_paths([&] { return exact_lyapunov_solution(t.A, t.Q, form); }, label, random);
    }
  }
}

TEST(FastPathEquivalence, FloatSolvesOnRandomAndSpecialSystems) {
  std::mt19937_64 random(123);
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 7)(random);
    const PyValue M = random_matrix(random, n, n);
    const PyValue rhs_rows =
        random_matrix(random, n, std::uniform_int_distribution<std::size_t>(1, 3)(random));
    ValueList rhs_vector;
    for (const PyValue& row : rhs_rows.as_list()) rhs_vector.push_back(row.as_list()[0]);
    const std::string label = "trial " + std::to_string(trial);
    expect_same_on_both_paths([&] { return matrix_solve(M, rhs_rows, b(false)); }, label + " matrix", random);
    expect_same_on_both_paths([&] { return matrix_solve(M, L(rhs_vector), b(false)); }, label + " vector",
                              random);
  }
  const std::vector<PyValue> nearly_singular = {
      L({L({f(1.0), f(2.0)}), L({f(2.0), f(4.0)})}),
      L({L({f(1.0), f(2.0)}), L({f(1.0), f(2.0 + 1e-14)})}),
      L({L({f(0.0), f(0.0)}), L({f(0.0), f(0.0)})}),
      L({L({f(1e-310), f(0.0)}), L({f(0.0), f(1e-310)})}),
  };
  for (const PyValue& M : nearly_singular) {
    expect_same_on_both_paths(
        [&] {
          return matrix_solve(M, L({f(1.0), f(1.0)}), b(false));
        },
        shown(M), random);
  }
}

TEST(FastPathEquivalence, ExactSolvesThatTheFastPathLeavesToTheRuntime) {
  std::mt19937_64 random(8);
  const PyValue M = L({L({frac(2), frac(1, 3)}), L({frac(-1, 2), frac(4)})});
  const std::vector<std::pair<PyValue, PyValue>> cases = {
      {M, L({frac(1), frac(2)})},
      {L({L({frac(1), frac(2)}), L({frac(2), frac(4)})}), L({frac(1), frac(2)})},        // singular
      {L({L({i(2), frac(1, 3)}), L({frac(-1, 2), frac(4)})}), L({frac(1), frac(2)})},    // an int entry
      {L({L({f(2.0), frac(1, 3)}), L({frac(-1, 2), frac(4)})}), L({frac(1), frac(2)})},  // a float entry
      {M, L({frac(1)})},                                                                 // b too short
      {M, L({L({frac(1)}), L({frac(2), frac(3)})})},                          // ragged right-hand side
      {L({L({frac(2)}), L({frac(-1, 2), frac(4)})}), L({frac(1), frac(2)})},  // a short row
      {L({}), L({})},
      // Entries near the exact-size bound: an elimination product passes it.
      {L({L({frac(1, pow2(2100000) + 1), frac(1)}), L({frac(pow2(2100000) - 1, 3), frac(3)})}),
       L({frac(1), frac(1)})},
  };
  for (const auto& [A, rhs] : cases) {
    expect_same_on_both_paths([&, &A = A, &rhs = rhs] { return matrix_solve(A, rhs, b(true)); },
                              shown(A) + " " + shown(rhs), random);
  }
}

// The characteristic polynomial's recursion kept on doubles from start to end, on random matrices
// of every size up to 9 x 9 and scales from 1e-12 to 1e3.
TEST(FastPathEquivalence, FloatCharacteristicPolynomials) {
  std::mt19937_64 random(1215);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 9)(random);
    const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-12, 3)(random));
    const PyValue M = random_matrix(random, n, n);
    const PyValue scaled = mat_scale(M, f(scale)).value();
    const std::string label = "trial " + std::to_string(trial);
    expect_same_on_both_paths([&] { return char_poly(scaled); }, label + " char_poly", random);
  }
}

// The transfer function of a float model kept on doubles (the holds' conversion back to num and
// den) on random models up to 9 states with D a float or an int, and the models it leaves to the
// runtime path: an entry of another kind, B or C of another length, an int D a double cannot hold.
TEST(FastPathEquivalence, TransferFunctionsOfFloatModels) {
  std::mt19937_64 random(1219);
  const auto num_and_den = [](const StateSpace& model) -> rt::PyResult {
    OB_TRY(TransferFunction tf, ss_to_tf(model));
    return T({tf.num, tf.den});
  };
  const auto row = [&random](std::size_t n) { return random_matrix(random, 1, n).as_list()[0]; };
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 9)(random);
    const PyValue D = trial % 3 == 0 ? i(trial % 5 - 2) : f(random_coefficient(random));
    const StateSpace model{random_matrix(random, n, n), row(n), row(n), D};
    expect_same_on_both_paths([&] { return num_and_den(model); }, "trial " + std::to_string(trial), random);
  }
  const PyValue A = L({L({f(-1.0), f(0.5)}), L({f(2.0), f(-3.0)})});
  const std::vector<StateSpace> left_to_the_runtime = {
      {L({L({i(-1), f(0.5)}), L({f(2.0), f(-3.0)})}), row(2), row(2), f(0.0)},
      {A, L({i(1), f(0.0)}), row(2), f(0.0)},
      {A, row(3), row(2), f(0.0)},
      {A, row(2), row(1), f(0.0)},
      {A, row(2), row(2), i((std::int64_t{1} << 60) + 1)},
      {A, row(2), row(2), frac(1, 3)},
  };
  for (const StateSpace& model : left_to_the_runtime) {
    expect_same_on_both_paths(
        [&] { return num_and_den(model); },
        shown(model.A) + " " + shown(model.B) + " " + shown(model.C) + " " + shown(model.D), random);
  }
}

// Matrices the double chain leaves to the runtime path: another kind of entry, a ragged or empty
// matrix, entries not finite or whose products overflow.
TEST(FastPathEquivalence, CharacteristicPolynomialsLeftToTheRuntime) {
  std::mt19937_64 random(1216);
  const std::vector<PyValue> cases = {
      L({L({f(0.5), f(-2.0)}), L({f(0.25), f(0.0)})}),
      L({L({i(1), f(2.0)}), L({f(3.0), f(4.0)})}),
      L({L({frac(1, 3), f(2.0)}), L({f(3.0), f(4.0)})}),
      L({L({f(1.0)}), L({f(3.0), f(4.0)})}),
      L({L({f(kInf), f(0.0)}), L({f(0.0), f(1.0)})}),
      L({L({f(kNaN), f(1.0)}), L({f(0.0), f(1.0)})}),
      L({L({f(1e308), f(1e308)}), L({f(0.0), f(1.0)})}),
      L({L({f(1e308), f(-1e308)}), L({f(1e308), f(1e308)})}),
      L({L({f(-0.0)})}),
      L({}),
  };
  for (const PyValue& M : cases) {
    expect_same_on_both_paths([&] { return char_poly(M); }, "char_poly " + shown(M), random);
  }
}

// Exact dot products and matrix-vector products (the controllability matrices), and the ones
// left to the runtime: another kind of entry, no common entries, a product or sum past the size
// bound.
TEST(FastPathEquivalence, ExactDotProducts) {
  std::mt19937_64 random(1218);
  for (int trial = 0; trial < 200; ++trial) {
    std::uniform_int_distribution<std::size_t> size(1, 6);
    const std::size_t n = size(random);
    const PyValue M = random_fraction_matrix(random, size(random), n);
    const PyValue v = L(random_fraction_matrix(random, 1, size(random)).as_list()[0].as_list());
    const std::string label = "trial " + std::to_string(trial);
    expect_same_on_both_paths([&] { return vec_dot(M.as_list()[0], v); }, label + " dot", random);
    expect_same_on_both_paths([&] { return mat_vec_mul(M, v); }, label + " matrix-vector", random);
  }
  const PyValue longest = frac(pow2(rt::kMaxExactIntegerBits - 1));
  const std::vector<std::pair<PyValue, PyValue>> cases = {
      {L({frac(1, 3), frac(-2)}), L({frac(3), frac(1, 2)})},
      {L({frac(1, 3), i(2)}), L({frac(3), frac(1, 2)})},
      {L({frac(1, 3), f(2.0)}), L({frac(3), frac(1, 2)})},
      {L({}), L({frac(3)})},
      {L({longest}), L({frac(2)})},
      {L({longest, longest}), L({frac(1), frac(1)})},
  };
  for (const auto& [x, y] : cases)
    expect_same_on_both_paths([&x = x, &y = y] { return vec_dot(x, y); }, shown(x), random);
}

// Exact ranks of random rectangular and rank-deficient matrices (repeated and combined rows), and
// of matrices left to the runtime or whose elimination passes the size bound.
TEST(FastPathEquivalence, ExactRanks) {
  std::mt19937_64 random(1220);
  for (int trial = 0; trial < 200; ++trial) {
    std::uniform_int_distribution<std::size_t> size(1, 6);
    const std::size_t rows = size(random), cols = size(random);
    PyValue M = random_fraction_matrix(random, rows, cols);
    if (trial % 2 == 0 && rows > 1) {
      ValueList copied = M.as_list();
      copied.back() = mat_add(L({copied[0]}), L({copied[rows / 2]})).value().as_list()[0];
      M = L(copied);
    }
    expect_same_on_both_paths([&] { return matrix_rank(M); },
                              "trial " + std::to_string(trial) + " " + shown(M), random);
    // Integer matrices, eliminated on machine integers until a value does not fit; every other one
    // with its last row a sum of two others.
    const unsigned long bits = std::uniform_int_distribution<unsigned long>(0, 70)(random);
    ValueList integers = random_integer_matrix(random, rows, cols, bits).as_list();
    if (trial % 2 == 0 && rows > 2)
      integers.back() = mat_add(L({integers[0]}), L({integers[1]})).value().as_list()[0];
    const PyValue N = L(integers);
    expect_same_on_both_paths([&] { return matrix_rank(N); },
                              "integer trial " + std::to_string(trial) + " " + shown(N), random);
    // Decimal entries made exact (rows on GMP integers), every other one with a dependent row.
    ValueList decimals = decimal_matrix(random, std::max(rows, cols), false).as_list();
    decimals.resize(rows);
    for (PyValue& row : decimals) row = L(ValueList(row.as_list().begin(), row.as_list().begin() + cols));
    if (trial % 2 == 0 && rows > 2)
      decimals.back() = mat_add(L({decimals[0]}), L({decimals[1]})).value().as_list()[0];
    const PyValue D = L(decimals);
    expect_same_on_both_paths([&] { return matrix_rank(D); },
                              "decimal trial " + std::to_string(trial) + " " + shown(D), random);
  }
  const PyValue huge = frac(pow2(rt::kMaxExactIntegerBits / 2 + 8), 7);
  const std::vector<PyValue> cases = {
      L({L({frac(0), frac(0)}), L({frac(0), frac(0)})}),
      L({L({frac(1), frac(2)}), L({frac(1)})}),
      L({L({i(1), frac(2)}), L({frac(3), frac(4)})}),
      L({L({f(1.0), f(2.0)}), L({f(3.0), f(4.0)})}),
      L({L({frac(1), huge}), L({huge, frac(1)})}),
      L({L({frac(1, pow2(1000)), frac(3)}), L({frac(1, 3), frac(pow2(1000) + 1, 7)})}),  // within 1024 bits
      L({L({frac(1, pow2(1100)), frac(3)}), L({frac(1, 3), frac(1)})}),                  // past them
      L({L({})}),
      L({}),
  };
  for (const PyValue& M : cases) expect_same_on_both_paths([&] { return matrix_rank(M); }, shown(M), random);
}

// Controllability and closed-loop matrices of random exact systems, of systems left to the
// runtime (a short row, b or K too short or too long, a float, no rows) and of entries whose
// products pass the size bound.
TEST(FastPathEquivalence, ExactControllabilityAndClosedLoopMatrices) {
  std::mt19937_64 random(1221);
  const auto check = [&](const PyValue& A, const PyValue& B, const PyValue& K, const std::string& label) {
    expect_same_on_both_paths([&] { return ctrb_matrix(A, B); }, label + " ctrb", random);
    expect_same_on_both_paths([&] { return closed_loop_matrix(A, B, K); }, label + " closed loop", random);
  };
  const auto row = [&](std::size_t n) {
    return L(random_fraction_matrix(random, 1, n).as_list()[0].as_list());
  };
  for (int trial = 0; trial < 100; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 6)(random);
    check(random_fraction_matrix(random, n, n), row(n), row(n), "trial " + std::to_string(trial));
    // Integer systems, whose columns are formed on machine integers until a value does not fit.
    const unsigned long bits = std::uniform_int_distribution<unsigned long>(0, 45)(random);
    const PyValue b = L(random_integer_matrix(random, 1, n, bits % 4).as_list()[0].as_list());
    check(random_integer_matrix(random, n, n, bits), b, row(n), "integer trial " + std::to_string(trial));
    // Decimal systems, whose columns are formed on GMP integers over powers of d.
    const PyValue decimal_b = L(decimal_matrix(random, n, false).as_list()[0].as_list());
    check(decimal_matrix(random, n, trial % 3 == 0), decimal_b, row(n),
          "decimal trial " + std::to_string(trial));
  }
  const PyValue huge = frac(pow2(rt::kMaxExactIntegerBits / 3), 7);
  const PyValue larger = frac(pow2(rt::kMaxExactIntegerBits / 2 + 8), 7);
  const PyValue square = L({L({frac(0), frac(1)}), L({frac(-2), frac(-3)})});
  const PyValue pair = L({frac(0), frac(1)});
  const std::vector<std::array<PyValue, 3>> cases = {
      {square, L({frac(0)}), pair},
      {square, pair, L({frac(2)})},
      {square, L({frac(0), frac(1), frac(2)}), L({frac(1), frac(2), frac(3)})},
      {square, L({frac(0), f(1.0)}), L({frac(1), f(2.0)})},
      {L({L({frac(0), frac(1)}), L({frac(-2)})}), pair, pair},
      {L({L({huge, frac(1)}), L({frac(1), huge})}), L({larger, frac(1)}), L({larger, frac(1)})},
      {L({L({huge, frac(1), frac(0)}), L({frac(0), huge, frac(1)}), L({frac(1), frac(0), huge})}),
       L({huge, frac(0), frac(1)}), L({frac(1), frac(-1), frac(1)})},
      {L({}), L({}), L({})},
  };
  for (const auto& [A, B, K] : cases) check(A, B, K, shown(A) + " " + shown(B) + " " + shown(K));
}

// Ackermann's formula, whose alpha(A) is kept on rationals from start to end: random exact and
// float systems, and entries so long that alpha(A) passes the size bound on the way.
TEST(FastPathEquivalence, AckermannGainsWithTheirMatrixPolynomial) {
  std::mt19937_64 random(1219);
  for (int trial = 0; trial < 60; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 6)(random);
    const PyValue A = trial % 3 == 0 ? random_matrix(random, n, n) : random_fraction_matrix(random, n, n);
    const PyValue B = L(random_fraction_matrix(random, 1, n).as_list()[0].as_list());
    const PyValue alpha = L(random_fraction_matrix(random, 1, n + 1).as_list()[0].as_list());
    expect_same_on_both_paths([&] { return place_poles_ackermann(A, B, alpha); },
                              "trial " + std::to_string(trial), random);
  }
  // A third of the bound fits in every product; past half of it, a square does not.
  for (const unsigned long bits : {rt::kMaxExactIntegerBits / 3, rt::kMaxExactIntegerBits / 2 + 8}) {
    const PyValue huge = frac(pow2(bits), 7);
    const PyValue A = L({L({frac(0), frac(1)}), L({huge, frac(-2)})});
    for (const PyValue& alpha : {L({frac(1), frac(3), frac(2)}), L({frac(1), huge, huge})}) {
      expect_same_on_both_paths(
          [&] {
            return place_poles_ackermann(A, L({frac(0), frac(1)}), alpha);
          },
          std::to_string(bits) + " bits", random);
    }
  }
}

// Integer plants and targets, as the Riccati solvers' start gains have them: alpha(A) on machine
// integers, its entries passing 128 bits early, late or never (then redone on rationals), and now
// and then a fraction that keeps the whole scheme on rationals.
TEST(FastPathEquivalence, AckermannGainsOfIntegerPlantsAcrossTheMachineIntegerLimit) {
  std::mt19937_64 random(1220);
  std::uniform_int_distribution<int> small(-3, 3), kind(0, 19);
  for (int trial = 0; trial < 80; ++trial) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 6)(random);
    const unsigned long bits = std::uniform_int_distribution<unsigned long>(0, 45)(random);
    ValueList rows = random_integer_matrix(random, n, n, bits).as_list();
    if (kind(random) == 0) rows[0].as_list()[0] = frac(small(random), 3);
    const PyValue b = L(random_integer_matrix(random, 1, n, 0).as_list()[0].as_list());
    const PyValue coefficients = random_integer_matrix(random, 1, n, bits);
    ValueList alpha{frac(1)};
    for (const PyValue& c : coefficients.as_list()[0].as_list()) alpha.push_back(c);
    expect_same_on_both_paths([&] { return place_poles_ackermann(L(rows), b, L(alpha)); },
                              "trial " + std::to_string(trial) + " " + std::to_string(bits) + " bits",
                              random);
  }
}

// A Riccati problem of order 1 to 4: A and B of ordinary floats (sometimes ints, sometimes a
// special value), Q symmetric with a positive diagonal, R positive or, rarely, zero or NaN.
struct RiccatiProblem {
  PyValue A, B, Q, R;
};

RiccatiProblem random_riccati_problem(std::mt19937_64& random) {
  const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 4)(random);
  std::uniform_int_distribution<int> kind(0, 24);
  std::uniform_real_distribution<double> ordinary(-3.0, 3.0);
  const auto entry = [&]() -> PyValue {
    const int k = kind(random);
    if (k == 0) return f(random_coefficient(random));
    if (k <= 3) return i(std::uniform_int_distribution<int>(-3, 3)(random));
    return f(ordinary(random));
  };
  ValueList A, B, Q;
  for (std::size_t r = 0; r < n; ++r) {
    ValueList row;
    for (std::size_t c = 0; c < n; ++c) row.push_back(entry());
    A.push_back(L(row));
    B.push_back(entry());
    Q.push_back(L(ValueList(n, f(0.0))));
  }
  for (std::size_t r = 0; r < n; ++r)
    Q[r].as_list()[r] = f(std::uniform_real_distribution<double>(0.1, 5.0)(random));
  static const double kWeights[] = {1.0, 0.5, 3.0, 1e-6, 0.0, kNaN};
  const double weight =
      kWeights[std::uniform_int_distribution<std::size_t>(0, std::size(kWeights) - 1)(random)];
  return {L(A), L(B), L(Q), kind(random) == 0 ? i(2) : f(weight)};
}

// The Newton and Hewer steps kept on doubles, through the whole solve: start gain, iteration,
// final pass and checks give the same answers, refusals and steps on both paths.
TEST(FastPathEquivalence, RiccatiSolvesStepOnDoubles) {
  std::mt19937_64 random(1217);
  for (int trial = 0; trial < 60; ++trial) {
    const RiccatiProblem p = random_riccati_problem(random);
    const std::string label =
        "trial " + std::to_string(trial) + " " + shown(p.A) + " " + shown(p.B) + " R " + shown(p.R);
    expect_same_on_both_paths([&] { return testing::riccati_pair(solve_care(p.A, p.B, p.Q, p.R)); },
                              label + " care", random);
    expect_same_on_both_paths([&] { return testing::riccati_pair(solve_dare(p.A, p.B, p.Q, p.R)); },
                              label + " dare", random);
  }
}

}  // namespace fast_path_equivalence_test
}  // namespace ob::control
