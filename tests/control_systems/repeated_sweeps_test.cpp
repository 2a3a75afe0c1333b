// poly_roots skips the Aberth sweeps that repeat earlier ones. Skipping must change nothing: the
// roots to the last bit, the error, and the work meter's count, also when a work limit falls
// inside the skipped sweeps.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/roots.h"
#include "runtime/work_meter.h"
#include "shown_result.h"

namespace ob::control {
namespace repeated_sweeps_test {

using namespace test_values;

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

std::string hex_bits(double x) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return text;
}

// Every entry's kind and exact bits (repr would not tell NaN payloads apart), or the error.
std::string exact_text(const rt::PyResult& result) {
  if (!result) return result.error().debug_text();
  std::string text;
  for (const PyValue& root : result.value().as_list()) {
    if (root.is(rt::Kind::Complex)) {
      text += "c" + hex_bits(root.real()) + ":" + hex_bits(root.imag()) + " ";
    } else if (root.is(rt::Kind::Float)) {
      text += "f" + hex_bits(root.as_float()) + " ";
    } else {
      text += "?" + rt::value_repr(root) + " ";
    }
  }
  return text;
}

struct Outcome {
  std::string roots;
  std::uint64_t steps;
  bool interrupted;
};

class SkippedSweeps : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = rt::work_meter(); }
  void TearDown() override { rt::work_meter() = saved_; }

  // One poly_roots call on a fresh meter with the given limit.
  static Outcome run(const PyValue& p, RepeatedSweeps repeated, std::uint64_t limit) {
    rt::WorkMeter& meter = rt::work_meter();
    meter = rt::WorkMeter{0, limit, false};
    std::string roots = exact_text(poly_roots(p, repeated));
    return Outcome{roots, meter.steps, meter.interrupted};
  }

  static void expect_same(const PyValue& p, std::uint64_t limit) {
    const Outcome made = run(p, RepeatedSweeps::kMade, limit);
    const Outcome skipped = run(p, RepeatedSweeps::kSkipped, limit);
    const std::string context = rt::value_repr(p) + " with the limit " + std::to_string(limit);
    EXPECT_EQ(skipped.roots, made.roots) << context;
    EXPECT_EQ(skipped.steps, made.steps) << context;
    EXPECT_EQ(skipped.interrupted, made.interrupted) << context;
  }

  // The polynomial without a limit, then with limits that end it early: anywhere in its work,
  // and just before its end, where the skipped sweeps lie.
  static void expect_same_everywhere(const PyValue& p, std::mt19937_64& random) {
    expect_same(p, kNoLimit);
    const std::uint64_t total = run(p, RepeatedSweeps::kMade, kNoLimit).steps;
    std::uniform_int_distribution<std::uint64_t> anywhere(0, total);
    expect_same(p, anywhere(random));
    std::uniform_int_distribution<std::uint64_t> late(0, total / 8);
    expect_same(p, total - late(random));
    expect_same(p, total - 1);
    expect_same(p, total);
  }

  rt::WorkMeter saved_;
};

PyValue floats(const std::vector<double>& xs) {
  ValueList items;
  for (double x : xs) items.push_back(f(x));
  return L(items);
}

// Coefficients of the product of (s - r) over the roots r: multiple roots when they repeat.
PyValue from_integer_roots(const std::vector<std::int64_t>& roots) {
  std::vector<std::int64_t> c{1};
  for (std::int64_t r : roots) {
    c.push_back(0);
    for (std::size_t k = c.size() - 1; k > 0; --k) c[k] -= r * c[k - 1];
  }
  ValueList items;
  for (std::int64_t x : c) items.push_back(i(x));
  return L(items);
}

TEST_F(SkippedSweeps, ChangeNothingOnTheWorkedExamplesPolynomials) {
  std::mt19937_64 random(7);
  for (const PyValue& p : {L({i(1), i(4), i(3)}), L({i(1), i(0), i(-2)}), L({i(1), i(3), i(2), i(0)}),
                           L({i(1), i(3), i(2)}), L({i(1), i(0), i(1)}), L({i(1), i(-2), i(1)})}) {
    expect_same_everywhere(p, random);
  }
}

TEST_F(SkippedSweeps, ChangeNothingOnRandomPolynomials) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> degree(2, 12);
  std::uniform_int_distribution<std::int64_t> small(-9, 9);
  std::uniform_int_distribution<std::int64_t> root(-3, 3);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-8, 8);
  for (int round = 0; round < 25; ++round) {
    ValueList integers{i(small(random))};
    ValueList spread{f(mantissa(random) + 2.0)};
    std::vector<std::int64_t> repeated_roots;
    const int n = degree(random);
    for (int k = 0; k < n; ++k) {
      integers.push_back(i(small(random)));
      spread.push_back(f(mantissa(random) * std::pow(10.0, exponent(random))));
      repeated_roots.push_back(root(random));
    }
    expect_same_everywhere(L(integers), random);
    expect_same_everywhere(L(spread), random);
    expect_same_everywhere(from_integer_roots(repeated_roots), random);
  }
}

TEST_F(SkippedSweeps, ChangeNothingOnPoisonedIterations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::mt19937_64 random(3);
  for (const PyValue& p :
       {floats({1.0, nan, 1.0}), floats({1.0, inf, 1.0}), floats({1.0, 1e200, 1e-200, 1.0}),
        floats({1e-300, 1.0, 1.0}), floats({1.0, 0.0, 0.0, 0.0, 0.0, 1e-300})}) {
    expect_same_everywhere(p, random);
  }
}

}  // namespace repeated_sweeps_test
}  // namespace ob::control
