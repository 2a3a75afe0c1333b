/*
 * Checks how a procedure's result is verified by running its body twice, and how two results are
 * compared. The bodies are small functions; those that count runs in g_run answer differently from
 * their second call on. The fixture's check() makes the first run itself and hands that result to
 * check_procedure, which gives a done, refused or declined outcome; residual() takes the measured
 * disagreement out of a done one. Because g_run is shared, a test must set it back to 0 before
 * each further check of a counting body.
 */
#include "framework/check_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "framework/finite_values.h"
#include "json/writer.h"
#include "runtime/text_forms.h"
#include "runtime/value.h"
#include "test_values.h"

namespace ob::control {
namespace check_harness_test {

using namespace test_values;

using rt::PyValue;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pairs are taken by value so that their values can be moved into the dict rather than copied.
PyValue dict(std::vector<std::pair<const char*, PyValue>> pairs) {
  std::vector<rt::ValuePair> made;
  for (auto& [key, value] : pairs) made.emplace_back(s(key), std::move(value));
  return rt::make_dict(std::move(made));
}

// An error from value_difference is recorded as a test failure, and the NaN returned then equals
// no expected value, so the failing case is also printed by the caller.
double difference(const PyValue& a, const PyValue& b) {
  rt::PyResult d = value_difference(a, b);
  EXPECT_TRUE(d.ok()) << d.error().debug_text();
  return d.ok() ? d.value().as_float() : kNaN;
}

TEST(ValueDifference, ComparesResultsOfTwoRuns) {
  struct Case {
    PyValue a, b;
    double expected;
  };
  // Numbers compare by value across types, relative to the larger magnitude: 2.0 against 1.0 is 1
  // / 2 = 0.5, and the lists ending in 2.0 and 4.0 give 2 / 4 = 0.5. What has no measurable
  // distance, such as different texts, lengths or None against 0, is +inf. So are NaN against NaN
  // and a dict used as a value, even against an equal dict.
  const Case cases[] = {
      {i(0), f(0.0), 0.0},
      {i(1), PyValue::from_bool(true), 0.0},
      {s("a"), s("b"), kInf},
      {s("a"), s("a"), 0.0},
      {L({i(1), i(2)}), rt::make_tuple({i(1), i(2)}), 0.0},
      {L({i(1)}), L({i(1), i(2)}), kInf},
      {PyValue::none(), i(0), kInf},
      {PyValue::none(), PyValue::none(), 0.0},
      {PyValue::from_complex(1, 1), PyValue::from_complex(1, 1), 0.0},
      {f(kNaN), f(kNaN), kInf},
      {f(kInf), f(kInf), 0.0},
      // Infinite against finite gives inf / inf; the runs disagree, so that counts as +inf.
      {f(kInf), f(1.0), kInf},
      {f(-kInf), f(kInf), kInf},
      {f(2.0), f(1.0), 0.5},
      {PyValue::from_rational(rt::Rational(1, 2)), f(0.5), 0.0},
      {L({f(1.0), f(2.0)}), L({f(1.0), f(4.0)}), 0.5},
      {dict({{"a", i(1)}}), dict({{"a", i(1)}}), kInf},
  };
  for (const Case& c : cases) {
    const double d = difference(c.a, c.b);
    EXPECT_EQ(d, c.expected) << rt::value_repr(c.a) << " vs " << rt::value_repr(c.b);
  }
  // Doubles just above 1 are 2.2e-16 apart, so the literal is already rounded and the quotient
  // can't be expected to equal 1e-10 exactly.
  EXPECT_NEAR(difference(f(1.0), f(1.0000000001)), 1e-10, 1e-16);
}

// Bodies whose second run can differ from the first: `g_run` counts the runs.
int g_run = 0;

rt::PyResult refusing_body(const rt::ValueList&) {
  return rt::PyError::value("K must be positive");
}
rt::PyResult dividing_body(const rt::ValueList&) {
  return rt::PyError::zero_division();
}
// The length 18 is passed because the text holds a NUL, at which a plain C string would end. It
// counts bytes: U+0085 and U+00E9 take two each in UTF-8.
rt::PyResult mistyped_body(const rt::ValueList&) {
  return rt::PyError::type(std::string("bad \"x\" \\ \0\x1b\x7f\u0085 \u00e9", 18));
}
rt::PyResult list_body(const rt::ValueList&) {
  return L({i(1)});
}
// The first run gives y = 1.0 and later ones 1.0 plus the input, so the caller's drift sets the
// size of the disagreement.
rt::PyResult drifting_body(const rt::ValueList& inputs) {
  const double drift = g_run++ == 0 ? 0.0 : inputs.at(0).as_float();
  return dict({{"y", f(1.0 + drift)}, {"name", s("x")}, {"ok", PyValue::from_bool(true)}});
}
// The rerun gains a key while y stays equal, so an infinite residual can come from the extra key
// alone, though its value is 0.0.
rt::PyResult growing_body(const rt::ValueList&) {
  if (g_run++ == 0) return dict({{"y", f(1.0)}});
  return dict({{"y", f(1.0)}, {"extra", f(0.0)}});
}
// The rerun loses z and changes y from 1.0 to 2.0. The expected residual of 0.5 is that of y
// alone: a key missing from the rerun adds nothing, unlike one gained.
rt::PyResult shrinking_body(const rt::ValueList&) {
  if (g_run++ == 0) return dict({{"y", f(1.0)}, {"z", f(3.0)}});
  return dict({{"y", f(2.0)}});
}
// Stopping at a limit says nothing about whether the first answer was right, so the residual is
// NaN here, whereas the overflow in failing_rerun_body counts as +inf.
rt::PyResult limited_body(const rt::ValueList&) {
  if (g_run++ == 0) return dict({{"y", f(1.0)}});
  return rt::PyError::unsupported("work limit");
}
rt::PyResult failing_rerun_body(const rt::ValueList&) {
  if (g_run++ == 0) return dict({{"y", f(1.0)}});
  return rt::PyError::overflow();
}
// The infinity sits in the imaginary part of a list item, behind a finite output, so the check has
// to look inside containers and still name the outer key.
rt::PyResult overflowing_body(const rt::ValueList&) {
  return dict({{"delta", f(1.0)}, {"zeta", L({f(2.0), PyValue::from_complex(0.0, kInf)})}});
}
// 10^400 / 3 is finite as a fraction but beyond the largest double, about 1.8e308, so it has to be
// refused like an infinity.
rt::PyResult huge_fraction_body(const rt::ValueList&) {
  rt::BigInt huge;
  mpz_ui_pow_ui(huge.get_mpz_t(), 10, 400);
  return dict({{"ratio", PyValue::from_rational(rt::Rational(huge, 3))}});
}
// A gain vector with an entry far below its largest (1e-320 beside 1e-300), a complex part below
// the normal doubles in a list beside 2.0, and a lone scalar below them: none of them is zero.
rt::PyResult tiny_beside_large_body(const rt::ValueList&) {
  return dict({{"K", L({f(1e-300), f(-1e-320)})}});
}
rt::PyResult tiny_complex_part_body(const rt::ValueList&) {
  return dict({{"poles", L({f(2.0), PyValue::from_complex(-1.0, 3e-320)})}});
}
rt::PyResult subnormal_entry_body(const rt::ValueList&) {
  return dict({{"K", L({f(1e-300), f(1e-310)})}});
}
rt::PyResult subnormal_scalar_body(const rt::ValueList&) {
  return dict({{"gain", f(1.0)}, {"alpha", f(1.11e-321)}});
}
rt::PyResult rerun_overflow_body(const rt::ValueList&) {
  return dict({{"y", f(g_run++ == 0 ? 1.0 : kInf)}});
}

// The name must match the key that check() puts in its arguments, since input_values pairs the
// two.
constexpr DeclaredInput kDriftInputs[] = {{"drift", WhenAbsent::Float, 0.0, {}}};

// Clears the run count and OB_DEBUG before each test, and OB_DEBUG again afterwards, so that
// neither a caller's environment nor an earlier test changes what is printed.
class CheckHarness : public testing::Test {
 protected:
  void SetUp() override {
    g_run = 0;
    unsetenv("OB_DEBUG");
  }
  void TearDown() override { unsetenv("OB_DEBUG"); }

  // The call body(*inputs) is the first run and raises g_run to 1 in a counting body, so the rerun
  // takes the other branch.
  core::ProcedureOutcome check(ProcedureBody body, double drift = 0.0) {
    core::ProcedureArgs args{{"drift", rt::TypedInput(drift)}};
    std::optional<rt::ValueList> inputs = input_values(kDriftInputs, args);
    return check_procedure(body, kDriftInputs, body(*inputs), args);
  }
  // An outcome other than done fails the expectation as well as giving NaN, so the NaN expected of
  // limited_body can't be met by a refusal.
  double residual(ProcedureBody body, double drift = 0.0) {
    core::ProcedureOutcome outcome = check(body, drift);
    EXPECT_TRUE(std::holds_alternative<core::ProcedureDone>(outcome));
    return std::holds_alternative<core::ProcedureDone>(outcome)
               ? std::get<core::ProcedureDone>(outcome).residual
               : kNaN;
  }
};

TEST_F(CheckHarness, ClassifiesTheFirstResult) {
  const core::ProcedureOutcome refused = check(refusing_body);
  ASSERT_TRUE(std::holds_alternative<core::ProcedureRefused>(refused));
  EXPECT_EQ(std::get<core::ProcedureRefused>(refused).message, "K must be positive");
  // A division by zero and a result that is not a dict are declined, without a message for the
  // user, while a value error is refused with its own text.
  EXPECT_TRUE(std::holds_alternative<core::ProcedureDeclined>(check(dividing_body)));
  EXPECT_TRUE(std::holds_alternative<core::ProcedureDeclined>(check(list_body)));
}

TEST_F(CheckHarness, ItemsComeFromTheFirstRunInDictOrder) {
  // With a drift of 0.5 the rerun gives y = 1.5, so finding 1.0 among the items proves that they
  // come from the first run. The outcome is still done: disagreement shows in the residual.
  const core::ProcedureOutcome outcome = check(drifting_body, 0.5);
  const auto& done = std::get<core::ProcedureDone>(outcome);
  ASSERT_EQ(done.items.size(), 3u);
  EXPECT_EQ(done.items[0].first, "y");
  EXPECT_EQ(done.items[0].second, json::Value::number("1.0"));
  EXPECT_EQ(done.items[1].second, json::Value::string("x"));
  EXPECT_EQ(done.items[2].second, json::Value::boolean(true));  // a bool is JSON true, not the number 1
}

TEST_F(CheckHarness, ResidualMeasuresTheRerun) {
  EXPECT_EQ(residual(drifting_body, 0.0), 0.0);
  g_run = 0;
  EXPECT_LE(residual(drifting_body, 1e-10), 1e-9);
  g_run = 0;
  EXPECT_EQ(residual(drifting_body, 1e-6), 9.999989999187335e-07);  // abs(1.0 - 1.000001) / 1.000001
  g_run = 0;
  EXPECT_EQ(residual(growing_body), kInf);
  g_run = 0;
  EXPECT_EQ(residual(shrinking_body), 0.5);
  g_run = 0;
  EXPECT_EQ(residual(failing_rerun_body), kInf);
  g_run = 0;
  EXPECT_EQ(residual(rerun_overflow_body), kInf);
  g_run = 0;
  EXPECT_TRUE(std::isnan(residual(limited_body)));
}

// An infinite or NaN output is refused by name instead of being shown as null.
TEST_F(CheckHarness, NonFiniteOutputIsRefusedByName) {
  const core::ProcedureOutcome outcome = check(overflowing_body);
  ASSERT_TRUE(std::holds_alternative<core::ProcedureRefused>(outcome));
  EXPECT_EQ(std::get<core::ProcedureRefused>(outcome).message,
            "the output zeta overflowed (it is not a finite number for these inputs)");
  const core::ProcedureOutcome fraction = check(huge_fraction_body);
  ASSERT_TRUE(std::holds_alternative<core::ProcedureRefused>(fraction));
  EXPECT_EQ(std::get<core::ProcedureRefused>(fraction).message,
            "the output ratio overflowed (it is not a finite number for these inputs)");
}

// No answer shows a number below the normal doubles, nor 0.0 for one: whatever it stands beside,
// a nonzero number too small to hold its digits makes the answer the range refusal.
TEST_F(CheckHarness, NumbersBelowTheNormalDoublesFollowTheOneRangeRule) {
  for (ProcedureBody body :
       {tiny_beside_large_body, tiny_complex_part_body, subnormal_entry_body, subnormal_scalar_body}) {
    const core::ProcedureOutcome refused = check(body);
    ASSERT_TRUE(std::holds_alternative<core::ProcedureRefused>(refused));
    EXPECT_EQ(std::get<core::ProcedureRefused>(refused).message, kOutOfRangeMessage);
  }
}

TEST_F(CheckHarness, DebugLinesOnlyWithObDebug) {
  testing::internal::CaptureStderr();
  // OB_DEBUG is unset here, so even an internal error must leave stderr empty.
  check(dividing_body);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  setenv("OB_DEBUG", "", 1);
  testing::internal::CaptureStderr();
  check(dividing_body);
  // Neither the refusal nor the list result may add a line: the text expected below is that of
  // dividing_body alone.
  check(refusing_body);
  check(list_body);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "internal error: ZeroDivision\n");

  testing::internal::CaptureStderr();
  // Quotes, backslashes and control characters are escaped in the debug text, while the printable
  // U+00E9 passes through unchanged.
  check(mistyped_body);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "internal error: Type(\"bad \\\"x\\\" \\\\ \\0\\u{1b}\\u{7f}\\u{85} \u00e9\")\n");

  testing::internal::CaptureStderr();
  // No reset is needed, as none of the bodies run so far in this test touches g_run; the first run
  // succeeds and the rerun meets the limit.
  check(limited_body);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n");

  g_run = 0;
  testing::internal::CaptureStderr();
  // The residual is the double 9.999989999187335e-07, written out in plain decimals without an
  // exponent.
  check(drifting_body, 1e-6);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "check failed: residual 0.0000009999989999187335\n");

  g_run = 0;
  testing::internal::CaptureStderr();
  check(growing_body);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "check failed: residual inf\n");
}

}  // namespace check_harness_test
}  // namespace ob::control
