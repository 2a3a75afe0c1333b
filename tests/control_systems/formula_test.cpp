/*
 * Compares arithmetic written with the formula layer's C++ operators against the same arithmetic
 * spelled out as runtime calls. A table pairs the two forms of a formula with inputs, some of
 * which fail partway; both forms go through one runner that records the outcome as text and the
 * work steps spent. The agreement, error-kind and work-limit tests draw on that table, while the
 * literal and refusal tests stand apart from it. The work meter is shared state: steps are taken
 * as differences, and the test that sets a limit has to lift it again.
 */
#include "framework/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/text_forms.h"
#include "runtime/work_meter.h"
#include "test_values.h"

namespace ob::control {
namespace formula_test {

using namespace formula;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;
using test_values::c;
using test_values::f;
using test_values::i;
using test_values::s;

// What a computation left behind: its value's text or its error, and the work steps it took.
struct Trace {
  // Comparing text rather than values lets NaN match NaN and keeps 6 apart from 6.0.
  std::string outcome;
  std::uint64_t steps;
};

// The meter is read before and after and never reset, so a trace doesn't depend on what ran
// earlier. A failed computation still reports the steps it took up to the failure.
Trace run(const std::function<PyResult()>& compute) {
  const std::uint64_t before = rt::work_meter().steps;
  PyResult result = compute();
  const std::uint64_t steps = rt::work_meter().steps - before;
  return {result.ok() ? rt::value_repr(result.value()) : result.error().debug_text(), steps};
}

using Computation = std::function<PyResult(const ValueList&)>;

struct Case {
  const char* formula;  // as Python writes it
  Computation explicit_calls;
  Computation layer;
  std::vector<ValueList> inputs;  // the last ones fail somewhere in the formula
};

// Follows Python's left-to-right order, and OB_TRY returns the first error, so the order of lines
// decides which error wins. 2*n is computed twice because the formula writes it twice; sharing it
// would change the step count. For n=2, k=1: 3!*2! = 12 over 4!*1!*1! = 24 gives 0.5. For n=2, k=3
// the numerator succeeds and the factorial of -1 in the denominator fails.
PyResult pade_explicit(const ValueList& v) {
  const PyValue& n = v[0];
  const PyValue& k = v[1];
  OB_TRY(PyValue two_n, rt::value_mul(PyValue::from_int(2), n));
  OB_TRY(PyValue two_n_less_k, rt::value_sub(two_n, k));
  OB_TRY(PyValue a, rt::math_factorial(two_n_less_k));
  OB_TRY(PyValue b, rt::math_factorial(n));
  OB_TRY(PyValue numerator, rt::value_mul(a, b));
  OB_TRY(PyValue two_n_again, rt::value_mul(PyValue::from_int(2), n));
  OB_TRY(PyValue c2n, rt::math_factorial(two_n_again));
  OB_TRY(PyValue ck, rt::math_factorial(k));
  OB_TRY(PyValue cd, rt::value_mul(c2n, ck));
  OB_TRY(PyValue n_less_k, rt::value_sub(n, k));
  OB_TRY(PyValue e, rt::math_factorial(n_less_k));
  OB_TRY(PyValue denominator, rt::value_mul(cd, e));
  return rt::value_truediv(numerator, denominator);
}

// The whole numerator comes before zeta*wn. With zeta=2 and wn=0 the square root of -3 therefore
// fails first, and the zero divisor is never reached; with zeta=0.5 and wn=0 the numerator
// succeeds and the division fails.
PyResult envelope_explicit(const ValueList& v) {
  const PyValue& zeta = v[0];
  const PyValue& wn = v[1];
  const PyValue& band = v[2];
  OB_TRY(PyValue square, rt::value_mul(zeta, zeta));
  OB_TRY(PyValue complement, rt::value_sub(PyValue::from_int(1), square));
  OB_TRY(PyValue root, rt::math_call("sqrt", complement));
  OB_TRY(PyValue scaled, rt::value_mul(band, root));
  OB_TRY(PyValue logarithm, rt::math_call("log", scaled));
  OB_TRY(PyValue negated, rt::value_neg(logarithm));
  OB_TRY(PyValue sigma, rt::value_mul(zeta, wn));
  return rt::value_truediv(negated, sigma);
}

// The minus applies to sigma before any product, as Python's precedence has it. Sigma=-10, k=1000,
// T=1 gives an exponent of 10000, which overflows exp.
PyResult decay_explicit(const ValueList& v) {
  const PyValue& sigma = v[0];
  const PyValue& k = v[1];
  const PyValue& T = v[2];
  OB_TRY(PyValue minus_sigma, rt::value_neg(sigma));
  OB_TRY(PyValue times_k, rt::value_mul(minus_sigma, k));
  OB_TRY(PyValue exponent, rt::value_mul(times_k, T));
  return rt::math_call("exp", exponent);
}

// 0 < x and x < 1: the second comparison runs only when the first holds.
PyResult open_unit_interval_explicit(const ValueList& v) {
  OB_TRY(bool above, rt::value_lt(PyValue::from_int(0), v[0]));
  // NaN leaves here as well, since 0 < NaN is false; a complex operand has already failed in the
  // comparison above.
  if (!above) return PyValue::from_bool(false);
  OB_TRY(bool below, rt::value_lt(v[0], PyValue::from_int(1)));
  return PyValue::from_bool(below);
}

// The quotient is finished, magnitude included, before the phase is taken, so x=y=1 fails on the
// zero difference. For x=3, y=4: z is 3+4j, the difference -1, the magnitude 5, and the phase adds
// about 53.13 degrees.
PyResult gain_explicit(const ValueList& v) {
  OB_TRY(PyValue z, rt::builtin_complex({v[0], v[1]}));
  OB_TRY(PyValue d, rt::value_sub(v[0], v[1]));
  OB_TRY(PyValue q, rt::value_truediv(z, d));
  OB_TRY(PyValue m, rt::builtin_abs(q));
  OB_TRY(PyValue p, rt::cmath_call("phase", z));
  OB_TRY(PyValue deg, rt::math_call("degrees", p));
  return rt::value_add(m, deg);
}

// For x=5, y=2: 125 // 4.0 is 31.0 and 125 % 7 is 6, the larger becomes the int 31, and 2 <= 31 is
// true. With y=0 the floor division fails before the remainder is tried.
PyResult mixed_kinds_explicit(const ValueList& v) {
  OB_TRY(PyValue a, rt::value_pow(v[0], PyValue::from_int(3)));
  OB_TRY(PyValue b, rt::value_mul(PyValue::from_float(2.0), v[1]));
  OB_TRY(PyValue q, rt::value_floordiv(a, b));
  OB_TRY(PyValue r, rt::value_mod(a, PyValue::from_int(7)));
  OB_TRY(PyValue m, rt::builtin_min_max({q, r}, true));
  OB_TRY(PyValue t, rt::builtin_int(m));
  OB_TRY(bool ge, rt::value_le(v[1], t));
  return PyValue::from_bool(ge);
}

// x > y or not (x >= y): Python reflects > and >= for numbers.
PyResult reflected_explicit(const ValueList& v) {
  OB_TRY(bool greater, rt::value_lt(v[1], v[0]));
  if (greater) return PyValue::from_bool(true);
  // NaN gets here with both comparisons false, so the negation makes the result true; for x=y=1 it
  // is false.
  OB_TRY(bool at_least, rt::value_le(v[1], v[0]));
  return PyValue::from_bool(!at_least);
}

// Built once, on first use, and shared by the tests. The work-limit test takes entry 0 as the
// counterpart of pade_explicit, so that formula has to stay first.
const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      {"fact(2*n - k) * fact(n) / (fact(2*n) * fact(k) * fact(n - k))",
       pade_explicit,
       [](const ValueList& v) {
         const PyValue &n = v[0], &k = v[1];
         return eval(fact(2 * n - k) * fact(n) / (fact(2 * n) * fact(k) * fact(n - k)));
       },
       {{i(2), i(1)}, {i(6), i(0)}, {i(30), i(12)}, {i(2), i(3)}, {f(2.5), i(1)}, {i(0), i(0)}}},
      {"(-log(band * sqrt(1 - zeta*zeta))) / (zeta*wn)",
       envelope_explicit,
       [](const ValueList& v) {
         const PyValue &zeta = v[0], &wn = v[1], &band = v[2];
         return eval(-log(band * sqrt(1 - zeta * zeta)) / (zeta * wn));
       },
       // ok; log(0) and sqrt(-3) are domain errors; 0/0 fails after the numerator; the
       // numerator's error wins over the zero divisor; a str operand.
       {{f(0.5), f(4.0), f(0.02)},
        {f(1.0), f(4.0), f(0.02)},
        {f(2.0), f(0.0), f(0.02)},
        {f(0.5), f(0.0), f(0.02)},
        {i(0), f(1.0), f(0.05)},
        {s("0.5"), f(1.0), f(0.02)}}},
      {"exp((-sigma * k) * T)",
       decay_explicit,
       [](const ValueList& v) {
         // C++ groups this as ((-sigma) * k) * T, the same order as the explicit calls.
         const PyValue &sigma = v[0], &k = v[1], &T = v[2];
         return eval(exp(-sigma * k * T));
       },
       {{f(0.5), i(2), f(3.6275987284684357)}, {f(-10.0), i(1000), f(1.0)}, {f(1.0), c(0.0, 1.0), f(1.0)}}},
      {"0 < x and x < 1",
       open_unit_interval_explicit,
       [](const ValueList& v) { return eval(0 < v[0] && v[0] < 1); },
       {{f(0.5)}, {f(-1.0)}, {f(1.0)}, {f(std::nan(""))}, {c(0.5, 0.0)}}},
      {"abs(complex(x, y) / (x - y)) + degrees(phase(complex(x, y)))",
       gain_explicit,
       [](const ValueList& v) {
         const PyValue &x = v[0], &y = v[1];
         return eval(abs(complex(x, y) / (x - y)) + degrees(phase(complex(x, y))));
       },
       {{f(1.0), f(-2.0)}, {i(3), i(4)}, {f(1.0), f(1.0)}}},
      {"y <= int(max((x**3) // (2.0*y), (x**3) % 7))",
       mixed_kinds_explicit,
       [](const ValueList& v) {
         // Floor division and power are named functions because C++ has no such operators, and
         // to_int because int is a keyword.
         const PyValue &x = v[0], &y = v[1];
         return eval(y <= to_int(max(floordiv(pow(x, 3), 2.0 * y), pow(x, 3) % 7)));
       },
       {{i(5), i(2)}, {test_values::frac(7, 2), f(0.25)}, {i(123456789), i(3)}, {i(5), i(0)}}},
      {"x > y or not (x >= y)",
       reflected_explicit,
       [](const ValueList& v) { return eval(v[0] > v[1] || !(v[0] >= v[1])); },
       {{i(2), f(1.5)}, {i(1), i(1)}, {f(std::nan("")), i(0)}, {c(1.0, 0.0), i(0)}}},
  };
  return kCases;
}

// Each formula gives what its explicit calls give: the same value text or the same error
// (kind and message), after the same number of work steps.
TEST(Formula, AgreesWithTheExplicitCalls) {
  for (const Case& each : cases()) {
    for (const ValueList& inputs : each.inputs) {
      const Trace expected = run([&] { return each.explicit_calls(inputs); });
      const Trace actual = run([&] { return each.layer(inputs); });
      const std::string where = std::string(each.formula) + " at " + rt::value_repr(rt::make_list(inputs));
      EXPECT_EQ(actual.outcome, expected.outcome) << where;
      EXPECT_EQ(actual.steps, expected.steps) << where;
    }
  }
}

// The cases include failures of every kind that decides an outcome.
TEST(Formula, CasesCoverEveryDecidingErrorKind) {
  std::set<std::string> kinds;
  for (const Case& each : cases()) {
    for (const ValueList& inputs : each.inputs) {
      // Running the layer alone is enough here, as the agreement test ties its errors to those of
      // the explicit calls.
      PyResult result = each.layer(inputs);
      if (!result.ok()) kinds.insert(rt::error_kind_name(result.error().kind));
    }
  }
  // Examples from the table: log(0) for Value, 0/0 for ZeroDivision, exp(10000) for Overflow and a
  // str operand for Type. Removing the last input that yields one of these kinds fails the test.
  for (const char* kind : {"Value", "ZeroDivision", "Overflow", "Type"}) {
    EXPECT_TRUE(kinds.count(kind)) << kind;
  }
}

// Under a work limit a formula stops at the same step as its explicit calls.
TEST(Formula, StopsAtTheWorkLimitWhereTheExplicitCallsStop) {
  rt::WorkMeter& meter = rt::work_meter();
  // These inputs succeed when unlimited, so an error in the loop comes from the limit.
  const ValueList inputs = {i(6), i(2)};
  for (std::uint64_t allowed = 0; allowed < 8; ++allowed) {
    // The limit is measured against the running step total, hence the addition to the current
    // count.
    meter.limit = meter.steps + allowed;
    const Trace expected = run([&] { return pade_explicit(inputs); });
    // The flag is cleared so that the second run doesn't start out already interrupted.
    meter.interrupted = false;
    // The first run advanced the counter, so the limit is set afresh to give both forms the same
    // allowance.
    meter.limit = meter.steps + allowed;
    const Trace actual = run([&] { return cases()[0].layer(inputs); });
    meter.interrupted = false;
    EXPECT_EQ(actual.outcome, expected.outcome) << allowed;
    EXPECT_EQ(actual.steps, expected.steps) << allowed;
  }
  // The meter outlives this test; a limit left in place would stop later computations.
  meter.limit = std::numeric_limits<std::uint64_t>::max();
}

// Literals keep their Python kinds: 2 is an int, 2.0 a float, and plain C++ arithmetic is left
// alone.
TEST(Formula, LiteralsKeepTheirKinds) {
  const PyValue n = i(3);
  EXPECT_EQ(rt::value_repr(eval(2 * n).value()), "6");
  EXPECT_EQ(rt::value_repr(eval(2.0 * n).value()), "6.0");
  EXPECT_EQ(rt::value_repr(eval(n / 2).value()), "1.5");
  EXPECT_EQ(rt::value_repr(eval(PyValue::from_int(7) % 4).value()), "3");
  // Without lit, C++ would divide the two ints itself and give 0.
  EXPECT_EQ(rt::value_repr(eval(lit(1) / 2).value()), "0.5");
  const std::uint64_t before = rt::work_meter().steps;
  EXPECT_EQ(rt::value_repr(eval(n * (lit(4.0) / 3)).value()), "4.0");
  // One step for the division and one for the product. Written as a plain 4.0 / 3, the division
  // would be done by C++ and not be metered.
  EXPECT_EQ(rt::work_meter().steps - before, 2u);
  static_assert(std::is_same_v<decltype(2.0 * 3), double>);
}

// These concepts ask only whether an expression compiles for the given types; nothing is
// evaluated. Inside a template, an invalid expression makes the concept false instead of stopping
// the build.
template <class A, class B>
concept Compares = requires(A a, B b) {
  a < b;
};
template <class A, class B, class C>
concept ChainsComparisons = requires(A a, B b, C c) {
  a < b < c;
};
template <class A, class B>
concept MixesBools = requires(A a, B b) {
  a + b;
};

// Python's a < b < c is not C++'s (a < b) < c: the layer refuses to build it, and it takes no
// bool operand, whose kind differs from an int's.
TEST(Formula, RefusesWhatWouldReadDifferentlyFromPython) {
  // The accepted forms are checked first, so the refusals below can't hold merely because the
  // operators are missing altogether.
  static_assert(Compares<int, const PyValue&> && MixesBools<const PyValue&, int>);
  static_assert(!ChainsComparisons<int, const PyValue&, int>);
  static_assert(!ChainsComparisons<const PyValue&, const PyValue&, double>);
  static_assert(!MixesBools<const PyValue&, bool>);
  // The checks above happen at compile time, leaving nothing to run.
  SUCCEED();
}

}  // namespace formula_test
}  // namespace ob::control
