// Results at the ends of the float range, over all 97 capabilities: each worked example with its
// inputs at 1e-300 ... 5e-324 and 1e300 ... 1.7e308, its plants and matrices scaled (from
// tests/oracles/range_ends_golden.py). Every answer shows only normal doubles or zeros, every
// refusal says more than "math domain error", every request takes under a second of processor
// time; where mpmath has the closed form, an answer shows the exact values to their twelfth digit
// and a result beyond the normal doubles is refused as out of range; a transfer function scaled
// whole by a power of two answers as the worked example does, or is out of range. An input that
// is itself below the normal doubles (5e-324, a list scaled by 1e-320) is refused by name, as
// written; its twin at the least normal double is answered by the same rule as any other.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "golden_rows.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace range_ends_test {

using namespace ob::capability_tests;
using ob::json::Value;

// The numbers of a shown value, depth first (a complex value's parts in order).
void numbers_of(const Value& value, std::vector<double>& out) {
  if (value.is_number()) out.push_back(*value.to_double());
  if (value.is_array())
    for (const Value& item : value.items()) numbers_of(item, out);
  if (value.is_object())
    for (const auto& [name, member] : value.members()) numbers_of(member, out);
}

std::vector<double> numbers_of(const Value& value) {
  std::vector<double> out;
  numbers_of(value, out);
  return out;
}

bool is_zero_or_normal(double x) {
  return x == 0.0 || std::isnormal(x);
}

// x to 12 significant digits, as every result is shown.
double twelve_digits(double x) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
  double read = 0.0;
  std::from_chars(text, written.ptr, read);
  return read + 0.0;
}

void expect_exact_values(const std::string& context, const Value& answer, std::string_view exact) {
  const Value got = values_of(answer);
  const Value exact_values = parse(exact);
  for (const auto& [name, value] : exact_values.members()) {
    const Value* member = got.find(name);
    ASSERT_NE(member, nullptr) << context << " " << name;
    const std::vector<double> shown = numbers_of(*member);
    const std::vector<double> want = numbers_of(value);
    ASSERT_EQ(shown.size(), want.size()) << context << " " << name;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(shown[i], twelve_digits(want[i]))
          << context << "\n  " << name << " got " << ob::json::write(*member) << " want "
          << ob::json::write(value);
  }
}

// The same G gives the same answer, unless the scaled coefficients put a result out of range.
void expect_like_the_example(const std::string& context, const Value& answer, const Value& example) {
  if (text_of(answer, "outcome") == "SOLVED") {
    ASSERT_EQ(text_of(example, "outcome"), "SOLVED") << context << ": " << ob::json::write(example);
    EXPECT_EQ(ob::json::write(values_of(answer)), ob::json::write(values_of(example))) << context;
    return;
  }
  const std::string message = text_of(answer, "message");
  if (message.ends_with(std::string(kOutOfRange) + ".")) return;
  EXPECT_EQ(message, text_of(example, "message")) << context;
}

TEST(RangeEnds, EveryCapabilityFollowsTheOneRangeRule) {
  const std::string bare_domain_error = ": math domain error.";
  std::set<std::string> keys;
  int exact_rows = 0;
  int out_rows = 0;
  int like_rows = 0;
  int below_rows = 0;
  for (const auto& row : golden_rows("control_range_ends.txt", 3)) {
    const std::string& key = row[0];
    const std::string context = key + " " + row[1];
    keys.insert(key);
    const auto start = ob::testing::ThreadCpuClock::now();
    const Value answer = solve(key, row[1]);
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << context;
    const bool solved = text_of(answer, "outcome") == "SOLVED";
    const std::string message = solved ? "" : text_of(answer, "message");
    EXPECT_FALSE(message.ends_with(bare_domain_error)) << context;
    if (row[2].starts_with("below ")) {
      ++below_rows;
      const std::string refusal = row[2].substr(6) + " is below the floating-point range";
      EXPECT_TRUE(message == refusal || message == refusal + ".") << context << ": " << message;
      continue;
    }
    EXPECT_EQ(message.find("is below the floating-point range"), std::string::npos) << context;
    if (solved) {
      const Value shown = values_of(answer);
      for (const auto& [name, value] : shown.members())
        for (double x : numbers_of(value))
          EXPECT_TRUE(is_zero_or_normal(x)) << context << " " << name << " " << x;
    }
    if (row[2] == "out") {
      ++out_rows;
      EXPECT_TRUE(message.ends_with(std::string(kOutOfRange) + "."))
          << context << ": " << ob::json::write(answer);
    } else if (row[2].starts_with("ok ")) {
      ++exact_rows;
      if (!solved) {
        ADD_FAILURE() << context << ": " << message;
        continue;
      }
      expect_exact_values(context, answer, std::string_view(row[2]).substr(3));
    } else if (row[2].starts_with("like ")) {
      ++like_rows;
      expect_like_the_example(context, answer, solve(key, std::string_view(row[2]).substr(5)));
    }
  }
  EXPECT_EQ(keys.size(), 97u);
  EXPECT_GT(below_rows, 600);
  EXPECT_GT(exact_rows, 700);
  EXPECT_GT(out_rows, 200);
  EXPECT_GE(like_rows, 80);
}

// The faults the rule was written for, each as the rule now answers it.
TEST(RangeEnds, ResultsBeyondTheNormalDoublesAreRefusedInWords) {
  const Refused cases[] = {
      // alpha = 2.3e-318 and its decibels from the subnormal: no digits to show.
      {"ctrl_lead_max_phase", R"({"z":2.3e-308,"p":1e10})", kOutOfRange},
      {"ctrl_lead_max_phase", R"({"z":1e-300,"p":1e100})", kOutOfRange},
      {"ctrl_first_order_step", R"({"K":2.3e-308,"tau":5,"t":5,"A":1e-10})", kOutOfRange},
      // |G| of 9e-324 showed 1e-323 and -6460.1 dB (the exact -6460.915 dB has no |G| to go with).
      {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":3e-162,"w":1})", kOutOfRange},
      {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":1e-300,"w":1})", kOutOfRange},
      {"ctrl_second_order_freq", R"({"zeta":0.5,"wn":10,"w":1e300})", kOutOfRange},
      // A damped system is never undamped: zeta 6e-414 and 5e-451, not 0.0.
      {"ctrl_mass_spring_damper", R"({"m":1e300,"c":1.2e-113,"k":1e300})", kOutOfRange},
      {"ctrl_mass_spring_damper", R"({"m":1,"c":2.3e-308,"k":1e300})", kOutOfRange},
      {"ctrl_second_order_params", R"({"den":[1,1e-300,1e300]})", kOutOfRange},
      // Gains and norms whose squares underflowed: no 0.0 for a positive value.
      {"ctrl_h2_norm", R"({"num":[1e-300],"den":[1,1]})", kOutOfRange},
      {"ctrl_stability_margins", R"({"num":[10],"den":[2.3e-308,6.9e-308,4.6e-308,0]})", kOutOfRange},
      {"ctrl_second_order_from_poles", R"({"sigma":1.5813692764447724e-149,"wd":6.029545663591155e+300})",
       kOutOfRange},
      {"ctrl_closed_loop_first_order_p", R"({"K":2e-300,"tau":1e-299,"Kp":4.5e-300})", kOutOfRange},
      // Gains that under- or overflowed were taken for zeros and signs: "the DC gain is zero",
      // "unstable for every positive gain" (K_max 8e-552), "the phase never reaches -180 degrees"
      // (Re L(j sqrt 2) of -1e-467 read as 0).
      {"ctrl_bandwidth",
       R"({"num":[3.872427457514132e-182],"den":[2.633550903059825e+289,2.633550903059825e+289]})",
       kOutOfRange},
      {"ctrl_stable_gain_range",
       R"({"num":[2.2594365678989166e+262],"den":[2.993895122214846e-290,8.981685366644537e-290,5.987790244429692e-290,0]})",
       kOutOfRange},
      {"ctrl_zn_from_plant",
       R"({"num":[1.3284925625065846e-248],"den":[2.256203904195964e+219,6.768611712587892e+219,4.512407808391928e+219,0],"controller":"PID"})",
       kOutOfRange},
      // |L| falls from infinity to 0, so it crosses 1, at a frequency of about 3e-342.
      {"ctrl_stability_margins",
       R"({"num":[3.040579221236186e-78],"den":[4.3947666550583167e+263,1.318429996517495e+264,8.789533310116633e+263,0]})",
       kOutOfRange},
      // |G| at the phase crossover beyond the doubles: Ku 0.0 was refused as "Ku must be positive".
      {"ctrl_zn_from_plant", R"({"num":[100],"den":[2.3e-308,6.9e-308,4.6e-308,0],"controller":"PID"})",
       kOutOfRange},
      // Exact determinants and Gramians of 1e-600 are no zeros, nor a discretized numerator.
      {"ctrl_controllability", R"({"A":[[0,1],[-2,-3]],"B":[0,1e-300]})", kOutOfRange},
      {"ctrl_ctrb_gramian", R"({"A":[[-1,0],[0,-2]],"B":[1e-300,1e-300]})", kOutOfRange},
      {"ctrl_tustin", R"({"num":[2.3e-308],"den":[1,1],"T":1e-10})", kOutOfRange},
      {"ctrl_c2d_zoh", R"({"num":[0.5],"den":[1,1],"T":2.3e-308})", kOutOfRange},
      // Eigenvalues below every double showed 0.0, taken for roots at the origin: the pair
      // +-2e-480j of s^2 + 4e-960 as one pole 0.0, and -5.29e-616 beside -1 as "not stable".
      {"ctrl_state_feedback_poles",
       R"({"A":[[0,2.2250738585072014e-308],[0,0]],"B":[0,2.2250738585072014e-308],"K":[8.9e-308,0]})",
       kOutOfRange},
      {"ctrl_state_feedback_poles",
       R"({"A":[[0,2.2250738585072014e-308],[0,0]],"B":[0,2.2250738585072014e-308],"K":[0,8.9e-308]})",
       kOutOfRange},
      {"ctrl_ss_eigenvalues", R"({"A":[[0,2.3e-308],[-2.3e-308,-1]]})", kOutOfRange},
      // A response long settled is no closer to K than e^(-1.7e308): its error is no zero. The
      // real part 1e-600 of 1/(s + 1) at 1e300 j is none either.
      {"ctrl_second_order_step", R"({"zeta":0.5,"wn":2,"t":1.7e308})", kOutOfRange},
      {"ctrl_tf_evaluate", R"({"num":[1e300],"den":[1e300,1e300],"s_re":0,"s_im":1e300})", kOutOfRange},
      // A product of two nonzero blocks of 1e-600 is no zero numerator.
      {"ctrl_series_connection",
       R"({"num1":[1e-300],"den1":[1e-300,1e-300],"num2":[2e-300],"den2":[1e-300,3e-300]})", kOutOfRange},
  };
  for (const Refused& c : cases) expect_refused(c);
}

TEST(RangeEnds, WellPosedRequestsAreAnswered) {
  const Solved cases[] = {
      // Both leading coefficients are positive; their product underflowed. The plant is
      // (s + 2)/(s^2 + 2 s + 5) scaled by 1e-180.
      {"ctrl_departure_angle", R"({"num":[1e-180,2e-180],"den":[1e-180,2e-180,5e-180]})",
       R"({"pole":{"re":-1.0,"im":2.0},"departure_deg":153.434948823})"},
      {"ctrl_arrival_angle", R"({"num":[1e-180,2e-180,5e-180],"den":[1e-180,2e-180]})",
       R"({"zero":{"re":-1.0,"im":2.0},"arrival_deg":153.434948823})"},
      // An undamped response keeps its cosine there: 1 - cos(1.7e308) by mpmath at 900 digits.
      {"ctrl_second_order_step", R"({"zeta":0,"wn":1,"t":1.7e308})",
       R"({"y":0.196463943912,"error":0.803536056088})"},
      // D(s) and the terms of its Horner sum are beyond the doubles, their quotient is not:
      // 1/(s + 1) at s = x + x j, x the double 1e300, by mpmath at 60 digits.
      {"ctrl_tf_evaluate", R"({"num":[1e300],"den":[1e300,1e300],"s_re":1e300,"s_im":1e300})",
       R"({"G_re":5e-301,"G_im":-5e-301,"magnitude":7.07106781187e-301,"angle_deg":-45.0})"},
      // 1/(s + 1) with coefficients at the least normal double: the Horner terms lie below the
      // normal doubles, where the pole test's floor called every point a pole.
      {"ctrl_tf_evaluate",
       R"({"num":[2.2250738585072014e-308],"den":[2.2250738585072014e-308,2.2250738585072014e-308],"s_re":2.2250738585072014e-308,"s_im":0})",
       R"({"G_re":1.0,"G_im":0.0,"magnitude":1.0,"angle_deg":0.0})"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

// The same requests with their entries at 1e-320: a subnormal input keeps too few significant
// bits for the twelve digits an answer shows, so the first one is refused by name, as written.
TEST(RangeEnds, SubnormalInputsAreRefusedByName) {
  const struct {
    const char* key;
    const char* inputs;
    const char* message;
  } cases[] = {
      {"ctrl_state_feedback_poles", R"({"A":[[0,1e-320],[0,0]],"B":[0,1e-320],"K":[4e-320,0]})",
       "A: 1e-320 is below the floating-point range."},
      {"ctrl_state_feedback_poles", R"({"A":[[0,1],[0,0]],"B":[0,1],"K":[0,4e-320]})",
       "K: 4e-320 is below the floating-point range."},
      {"ctrl_tf_evaluate", R"({"num":[1e-320],"den":[1e-320,1e-320],"s_re":1e-320,"s_im":0})",
       "num: 1e-320 is below the floating-point range."},
      {"ctrl_tf_evaluate", R"({"num":[1],"den":[1,1],"s_re":-1e-320,"s_im":0})",
       "s_re: -1e-320 is below the floating-point range"},
  };
  for (const auto& c : cases) {
    const Value answer = solve(c.key, c.inputs);
    EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << c.key << " " << c.inputs;
    EXPECT_EQ(text_of(answer, "message"), c.message) << c.key << " " << c.inputs;
  }
}

}  // namespace range_ends_test
