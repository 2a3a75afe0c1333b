// What a question writes with a value is read or doubted, never dropped: units in words, fraction
// marks, multipliers and qualifiers on every kind of input; lists and matrices as people write
// them; a capability named in its own words answers; "=" written other ways.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/meaning_unit.h"
#include "core/pack.h"
#include "forms/question_values.h"
#include "framework/model_record.h"
#include "json/writer.h"

namespace ob::ask::value_words_test {
namespace {

json::Value ask(const std::string& question) {
  return ask_question(control::model(), question);
}

std::string outcome(const json::Value& result) {
  return result.find("outcome")->as_string();
}

// The input the question's slot writes, as the reading holds it; "-" when none.
std::string read_input(const json::Value& result, const std::string& symbol) {
  const json::Value* value = result.find("inputs")->find(symbol);
  return value == nullptr ? "-" : json::write(*value);
}

// One input of each kind, in a question that gives every other input: "{}" is where the value
// goes, written with the words under test.
struct Slot {
  const char* kind;
  const char* question;
  const char* symbol;
  const char* value;     // a value the input takes
  const char* own_unit;  // the page's own unit spelled out, empty when it counts no unit
};

const Slot kSlots[] = {
    {"time", "first-order step response: K = 2, t = 1, tau = {}", "tau", "3", "seconds"},
    {"frequency", "peak time: zeta = 0.4, wn = {}", "wn", "3", "radians per second"},
    {"mass", "mass-spring-damper: c = 2, k = 4, m = {}", "m", "3", "kilograms"},
    {"angle", "lead compensator design: w_m = 1, phi_max_deg = {}", "phi_max_deg", "30", "degrees"},
    {"pure number", "percent overshoot: zeta = {}", "zeta", "0.3", ""},
    {"list", "DC gain: num = [10], den = {}", "den", "[1, 3, 2]", ""},
    {"matrix", "eigenvalues of the state matrix: A = {}", "A", "[0 1; -2 -3]", ""},
};

std::string filled(const Slot& slot, const std::string& written) {
  std::string question = slot.question;
  return question.replace(question.find("{}"), 2, written);
}

// "{}" in the pattern is the value.
std::string around(const std::string& pattern, const std::string& value) {
  std::string written = pattern;
  return written.replace(written.find("{}"), 2, value);
}

TEST(ValueWords, EachSlotSolvesWithItsPlainValue) {
  for (const Slot& slot : kSlots) {
    const json::Value result = ask(filled(slot, slot.value));
    EXPECT_EQ(outcome(result), "SOLVED") << slot.kind;
    EXPECT_NE(read_input(result, slot.symbol), "-") << slot.kind;
  }
}

// No unit, multiplier or qualifier is dropped: the input is left empty and nothing is solved,
// whatever kind of input it is written on.
TEST(ValueWords, NoWordThatChangesAValueIsDropped) {
  const std::vector<std::string> patterns = {
      // units in words that no page here counts in
      "{} nanoseconds", "{} megahertz", "{} grams", "{} revolutions", "{} decibels", "{} volts", "{} pounds",
      "{} minutes",
      // multipliers
      "{} thousand", "{} billion", "{} hundred", "{} squared", "{} dozen", "{} k", "{} M", "{} G",
      // qualifiers after and before the value
      "{} or less", "{} approximately", "{} at most", "{} or so", "{} to 9", "at least {}", "more than {}",
      "no less than {}", "roughly {}", "nearly {}", "~{}", ">= {}", "below {}", "up to {}",
      // arithmetic written in words before the value
      "minus {}", "negative {}", "half of {}", "twice {}", "the inverse of {}", "sqrt {}",
      // a word the reader does not know, a stray mark
      "{} furlongs", "{}#"};
  for (const Slot& slot : kSlots)
    for (const std::string& pattern : patterns) {
      const std::string question = filled(slot, around(pattern, slot.value));
      const json::Value result = ask(question);
      EXPECT_NE(outcome(result), "SOLVED") << question;
      EXPECT_EQ(read_input(result, slot.symbol), "-") << question;
    }
}

// The page's own unit spelled out is read; a unit the input counts in written as a symbol too.
TEST(ValueWords, ThePagesOwnUnitInWordsIsRead) {
  for (const Slot& slot : kSlots) {
    if (*slot.own_unit == '\0') continue;
    const std::string question = filled(slot, std::string(slot.value) + " " + slot.own_unit);
    const json::Value result = ask(question);
    EXPECT_EQ(outcome(result), "SOLVED") << question;
    const json::Value plain = ask(filled(slot, slot.value));
    EXPECT_EQ(json::write(*result.find("answer")->find("value")),
              json::write(*plain.find("answer")->find("value")))
        << question;
  }
}

// "%", "percent", "per cent" and "‰" are read by one rule: the question takes the value the
// solve entry takes for the same text, and where the solve entry refuses it the question leaves
// the input empty.
TEST(ValueWords, FractionMarksFollowTheSolveEntrysRule) {
  const struct {
    const char* question;  // "{}" is "20" with the mark
    const char* key;
    const char* symbol;
  } pages[] = {
      {"settling time: zeta = 0.5, wn = 4, band = {}", "ctrl_settling_time", "band"},
      {"damping ratio from overshoot: OS = {}", "ctrl_damping_from_overshoot", "OS"},
      {"peak time: zeta = 0.5, wn = {}", "ctrl_peak_time", "wn"},
      {"first-order step response: K = 2, t = 1, tau = {}", "ctrl_first_order_step", "tau"},
      {"logarithmic decrement: x1 = 1, xn = 0.5, n = {}", "ctrl_log_decrement", "n"},
  };
  for (const auto& page : pages) {
    const core::InputSpec* input = nullptr;
    for (const core::InputSpec& spec : core::find_procedure(control::model().procedures, page.key)->inputs)
      if (spec.symbol == page.symbol) input = &spec;
    ASSERT_NE(input, nullptr) << page.key;
    for (const std::string mark : {"%", " %", " percent", " per cent", " pct", "\u2030"}) {
      const std::string written = "2" + mark;
      const std::string question = around(page.question, written);
      const std::optional<double> solve =
          core::read_number_in_meaning_unit(input->meaning, core::InputValue::text(written));
      const std::string read = read_input(ask(question), page.symbol);
      EXPECT_EQ(read, solve && input->type != "integer" ? json::write(forms::json_number(*solve)) : "-")
          << question;
    }
  }
}

TEST(ValueWords, ListsAndMatricesAsPeopleWriteThem) {
  const struct {
    const char* question;
    const char* symbol;
    const char* read;  // "-" when the input stays empty
  } cases[] = {
      {"DC gain: num = 5, den = 1 4 3", "den", "[1,4,3]"},
      {"DC gain: num: 5, den: 1 4 3", "den", "[1,4,3]"},
      {"DC gain: num = {5}, den = {1, 4, 3}", "den", "\"[1, 4, 3]\""},
      {"DC gain of num = {5} and den = {1 4 3}", "num", "[5]"},
      {"Routh-Hurwitz test: coefficients = 2 5 1 7", "coefficients", "[2,5,1,7]"},
      {"eigenvalues of the state matrix: A = 0 1; -5 -6", "A", "[[0,1],[-5,-6]]"},
      {"eigenvalues of the state matrix: A = [-4]", "A", "\"[-4]\""},
      {"eigenvalues of the state matrix: A = -4", "A", "[[-4]]"},
      // read whole or not at all
      {"DC gain: num = 5, den = 1 4 3 kilograms", "den", "-"},
      {"DC gain: num = 5, den = {1, x}", "den", "-"},
      {"DC gain: num = 5]], den = [1, 4, 3]", "num", "-"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(read_input(result, c.symbol), c.read) << c.question;
    if (std::string(c.read) == "-") {
      EXPECT_NE(outcome(result), "SOLVED") << c.question;
    }
  }
  const json::Value one_by_one = ask("Kalman-Bucy gain: A = [-3], C = [1], W = [2], V = 4");
  EXPECT_EQ(outcome(one_by_one), "SOLVED");
}

// Right capability, every value written: the primary result is computed. Where a word would
// change the answer, the doubt stays.
TEST(ValueWords, ACapabilityNamedInItsOwnWordsAnswers) {
  const struct {
    const char* question;
    const char* outcome;
  } cases[] = {
      {"nyquist criterion num [2] den [1 -3] K 4", "SOLVED"},
      {"ziegler nichols Ku = 6 Pu = 1.2 controller PI", "SOLVED"},
      {"continuous lyapunov A = [-1 0; 0 -2] Q = [2 0; 0 2]", "SOLVED"},
      {"gain and phase margins of num = [8], den = [1, 4, 3, 0]", "SOLVED"},
      {"Tustin discretisation: num = [2], den = [1, 2], T = 0.2", "SOLVED"},
      {"routh hurwitz 1, 3, 3, 1", "SOLVED"},
      // a word the capability does not know, or a value left over, keeps the doubt
      {"continuous lyapunov trace A = [-1 0; 0 -2] Q = [2 0; 0 2]", "NEEDS_INPUT"},
      {"nyquist criterion num [2] den [1 -3] K 4 7", "NEEDS_INPUT"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(ask(c.question)), c.outcome) << c.question;
}

// "=" written other ways, values without blanks after commas, units the pages write.
TEST(ValueWords, NamedValuesWrittenOtherWays) {
  const struct {
    const char* question;
    const char* symbol;
    const char* read;
  } cases[] = {
      {"peak time: zeta := 0.3, wn = 5", "zeta", "0.3"},
      {"peak time: zeta equals 0.3, wn = 5", "zeta", "0.3"},
      {"peak time: zeta is equal to 0.3, wn = 5", "zeta", "0.3"},
      {"peak time wn=5,zeta=0.3", "wn", "5.0"},
      {"peak time: zeta = 0.3, wn = 5 rad/sec", "wn", "5.0"},
      {"peak time: zeta = 0.3\xff, wn = 5", "zeta", "-"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    EXPECT_EQ(read_input(result, c.symbol), c.read) << c.question;
    EXPECT_EQ(outcome(result), std::string(c.read) == "-" ? "NEEDS_INPUT" : "SOLVED") << c.question;
  }
}

}  // namespace
}  // namespace ob::ask::value_words_test
