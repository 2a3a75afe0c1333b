/*
 * Checks two roundings of runtime values to twelve significant digits: one that turns a single
 * number into a float, and one that walks a whole result and leaves its non-float parts as they
 * are. The tables compare the shown text of a result or of its error, so the kind of a value
 * counts as well as its size. A further test sets the direct rounding of many floats against the
 * route through formatted text, in both value and work steps. The last test reads a constant from
 * two threads.
 */
#include "framework/result_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/arithmetic.h"
#include "runtime/format_spec.h"
#include "runtime/number_builtins.h"
#include "runtime/work_meter.h"
#include "shown_result.h"

namespace ob::control {
namespace result_rounding_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

PyValue dict(std::vector<std::pair<const char*, PyValue>> pairs) {
  std::vector<rt::ValuePair> made;
  for (auto& [key, value] : pairs) made.emplace_back(s(key), std::move(value));
  return rt::make_dict(std::move(made));
}

// Serves both tables; the expected text is what shown() prints, a value's repr or an error.
struct Case {
  PyValue x;
  std::string expected;
};

// Ints, bools and fractions come back as floats too: 1234567890123 keeps 123456789012 and becomes
// 1234567890120.0. An int too large for a double is an error, not inf.
TEST(Round12, TwelveSignificantDigitsAsAFloat) {
  const std::vector<Case> cases = {
      {f(0.1 + 0.2), "0.3"},
      {f(2.0 / 3.0), "0.666666666667"},
      {f(-0.0), "0.0"},
      {f(-1e-20), "-1e-20"},
      {f(1e-300), "1e-300"},
      {f(kNaN), "nan"},
      {f(kInf), "inf"},
      {f(-kInf), "-inf"},
      {i(2), "2.0"},
      {b(true), "1.0"},
      {i(1234567890123), "1234567890120.0"},
      {frac(1, 3), "0.333333333333"},
      {big_int(400), "Overflow"},
      {c(1.0, 2.0), refused("could not convert string to float: '1+2j'")},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(round12(c.x)), c.expected) << rt::value_repr(c.x);
}

// round12 of a float as the runtime spells it out: its ".12g" text, read back, plus 0.0.
rt::PyResult round12_by_text(const PyValue& x) {
  OB_TRY(PyValue text, rt::format_value(x, ".12g"));
  OB_TRY(PyValue read, rt::builtin_float(text));
  // Adding 0.0 turns a -0.0 read from the text into 0.0 and changes no other value.
  return rt::value_add(read, f(0.0));
}

// Doubles of every exponent, integers past 12 digits, and exact ties at the twelfth digit.
std::vector<double> doubles_to_round(std::size_t count) {
  std::mt19937_64 dice(12);
  std::vector<double> out;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t bits = dice();
    double x = 0.0;
    switch (k % 3) {
      // Raw bits reach subnormals, infinities and NaNs as well as ordinary numbers.
      case 0: std::memcpy(&x, &bits, sizeof x); break;
      case 1: x = static_cast<double>(static_cast<std::int64_t>(bits % 100000000000000000ULL)); break;
      default:
        // The numerator stays below 2^53 and the divisor is a power of two, so the quotient is
        // exact. 1234567890125 lies midway between two twelve-digit values, and so does its half,
        // 617283945062.5.
        x = static_cast<double>((bits % 1000000000000ULL) * 10 + 5) / static_cast<double>(1 << (k % 8));
    }
    out.push_back(k % 2 == 0 ? x : -x);
  }
  return out;
}

TEST(Round12, FloatsRoundAsTheirTextWithTheSameSteps) {
  for (double x : doubles_to_round(200000)) {
    if (std::isnan(x)) continue;
    // The meter runs on across calls, so each route's cost is taken as a difference.
    const std::uint64_t start = rt::work_meter().steps;
    rt::PyResult direct = round12(f(x));
    const std::uint64_t direct_steps = rt::work_meter().steps - start;
    rt::PyResult by_text = round12_by_text(f(x));
    const std::uint64_t text_steps = rt::work_meter().steps - start - direct_steps;
    ASSERT_TRUE(direct && by_text) << x;
    ASSERT_EQ(rt::value_repr(direct.value()), rt::value_repr(by_text.value())) << x;
    ASSERT_EQ(direct_steps, text_steps) << x;
  }
}

// Digits are significant, not absolute, so an imaginary part of -1e-13 survives beside 1.0. A
// complex value turns real only when its imaginary part is zero, and a tuple comes back as a list.
TEST(TidyResult, RoundsEveryFloatAndKeepsTheShape) {
  const std::vector<Case> cases = {
      {dict({{"a", f(0.1 + 0.2)}, {"b", L({i(1), f(2.00000000000001)})}, {"c", s("stable")}, {"d", b(true)}}),
       "{'a': 0.3, 'b': [1, 2.0], 'c': 'stable', 'd': True}"},
      {c(1.0000000000001, 0.0), "1.0"},
      {c(0.5, -2.0000000000001), "(0.5-2j)"},
      {c(1.0, -1e-13), "(1-1e-13j)"},
      {T({f(1.0), f(2.5)}), "[1.0, 2.5]"},
      {frac(1, 3), "Fraction(1, 3)"},
      {big_int(20), "99999999999999999999"},
      {f(-0.0), "0.0"},
      {none(), "None"},
      {dict({{"poles", L({c(-1.0000000000001, 2.0), c(-1.0, -2.0), f(-3.00000000000004)})}}),
       "{'poles': [(-1+2j), (-1-2j), -3.0]}"},
      {L({L({f(1.0 / 3.0), i(0)}), L({i(0), f(1.0 / 3.0)})}), "[[0.333333333333, 0], [0, 0.333333333333]]"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(tidy_result(c.x)), c.expected) << rt::value_repr(c.x);
}

TEST(TidyResult, BuildsNewContainers) {
  const PyValue inner = L({f(0.1 + 0.2)});
  const PyValue x = dict({{"a", inner}});
  rt::PyResult r = tidy_result(x);
  ASSERT_TRUE(r);
  EXPECT_NE(r.value().payload(), x.payload());
  // The nested list still holds the unrounded sum, so rounding did not write through to the
  // argument.
  EXPECT_EQ(rt::value_repr(x), "{'a': [0.30000000000000004]}");
}

TEST(ConstPi, OneSlotPerThread) {
  EXPECT_EQ(rt::value_repr(const_pi()), "3.141592653589793");
  std::string other;
  std::thread worker([&] { other = rt::value_repr(const_pi()); });
  // Joining first makes the worker's write to the string visible here without a race.
  worker.join();
  EXPECT_EQ(other, "3.141592653589793");
}

}  // namespace result_rounding_test
}  // namespace ob::control
