// Regulators and filters whose exact answer has an entry exactly 0 that the structure of A, B and
// Q does not keep 0: no ball around such an entry ever excludes 0, so it is decided exactly: read
// from the balls where the solution is rational (rational_solution.h), by its conjugates where it
// is irrational (conjugate_entries.h). Two tables: tests/oracles/riccati_exact_zeros_golden.py
// writes tests/golden/control_riccati_exact_zeros.txt, built from exact rational solutions chosen
// first, of order 2 and 3, checked by sympy and by an oracle that finds the solution from the
// inputs alone; tests/oracles/riccati_conjugate_zeros_golden.py writes
// tests/golden/control_riccati_conjugate_zeros.txt, problems written as textbooks write them
// (diagonal, triangular, companion and dense A, integer and decimal data, n = 2 to 6) whose
// irrational solutions hold an exact 0, a 12-digit tie or a repeated pole, found at 200 and at 260
// digits. Each is answered within a second with the exact values' 12 digits for every entry of P
// and the gain and every pole, the zeros as 0.0, and the gain it shows, fed back, stabilises the
// loop. Beside some of the first table's problems the same problem with a 0 of Q moved to 1e-40,
// whose entries lie a hair from 0: the exact readings fail there, and the balls are narrowed until
// they tell those entries from 0. A pole exactly on a tie is read from the return difference. Then
// the documented questions' check values, asked through the question reader, are answered.

#include <gtest/gtest.h>

#include <chrono>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ask/ask_entry.h"
#include "framework/model_record.h"
#include "golden_rows.h"
#include "json/reader.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"

namespace riccati_exact_zeros_test {

using namespace ob::capability_tests;
using ob::json::Value;

bool is_discrete(const std::string& key) {
  return key == "ctrl_dlqr" || key == "ctrl_discrete_kalman_gain";
}

Value transposed(const Value& M) {
  const ob::json::Array& rows = M.items();
  Value out = Value::array();
  for (std::size_t j = 0; j < rows.size(); ++j) {
    Value row = Value::array();
    for (const Value& r : rows) row.push_back(r.items()[j]);
    out.push_back(std::move(row));
  }
  return out;
}

Value number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return Value::number(text);
}

// The predictor gain A K of the discrete filter's update gain K: the gain of its dual regulator,
// fed back on (A^T, C).
Value predictor_gain(const Value& A, const Value& K) {
  const std::vector<double> k = numbers_of(K);
  Value out = Value::array();
  for (const Value& row : A.items()) {
    const std::vector<double> a = numbers_of(row);
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * k[i];
    out.push_back(number(sum));
  }
  return out;
}

// The loop the shown gain closes, as ctrl_state_feedback_poles takes it: the regulator's (A, B, K),
// or the dual regulator's (A^T, C, L) of a filter.
std::string fed_back_request(const std::string& key, const Value& inputs, const Value& values) {
  Value request = Value::object();
  if (key == "ctrl_lqr" || key == "ctrl_dlqr") {
    request.set("A", *inputs.find("A"));
    request.set("B", *inputs.find("B"));
    request.set("K", *values.find("K"));
  } else {
    request.set("A", transposed(*inputs.find("A")));
    request.set("B", *inputs.find("C"));
    request.set("K", key == "ctrl_kalman_bucy" ? *values.find("L")
                                               : predictor_gain(*inputs.find("A"), *values.find("K")));
  }
  return ob::json::write(request);
}

std::vector<std::complex<double>> poles_of(const Value& list) {
  std::vector<std::complex<double>> out;
  for (const Value& p : list.items()) {
    if (p.is_object())
      out.emplace_back(*p.find("re")->to_double(), *p.find("im")->to_double());
    else
      out.emplace_back(*p.to_double(), 0.0);
  }
  return out;
}

// Whether the loop of the gain shown is stable: the page's verdict for a continuous loop, every pole
// inside the unit circle for a discrete one.
bool fed_back_stable(const std::string& key, const Value& fed) {
  if (!is_discrete(key)) return fed.find("stable")->as_bool();
  for (const std::complex<double>& z : poles_of(*fed.find("poles")))
    if (!(std::abs(z) < 1.0)) return false;
  return true;
}

// Every row of the golden file answered as it says within a second of processor time, its shown
// gain stabilising the loop; the rows counted by key and by the name's first word.
std::map<std::string, int> answered_rows(const char* golden) {
  std::map<std::string, int> rows;
  for (const std::vector<std::string>& f : golden_rows(golden, 4)) {
    const std::string &name = f[0], &key = f[1], &inputs = f[2], &outputs = f[3];
    SCOPED_TRACE(name + " " + key + " " + inputs);
    ++rows[key];
    ++rows[name.substr(0, name.find('_'))];
    const auto start = ob::testing::ThreadCpuClock::now();
    expect_solved({key.c_str(), inputs.c_str(), outputs.c_str()});
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1));
    const Value fed =
        solve("ctrl_state_feedback_poles", fed_back_request(key, parse(inputs), parse(outputs)));
    EXPECT_EQ(text_of(fed, "outcome"), "SOLVED") << ob::json::write(fed);
    if (text_of(fed, "outcome") == "SOLVED") {
      EXPECT_TRUE(fed_back_stable(key, values_of(fed))) << ob::json::write(fed);
    }
  }
  return rows;
}

TEST(RiccatiExactZeros, AnsweredWithTheirDigitsAndAGainThatStabilises) {
  std::map<std::string, int> rows = answered_rows("control_riccati_exact_zeros.txt");
  for (const char* key : {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"})
    EXPECT_GE(rows[key], 20) << key;
  EXPECT_EQ(rows["worked"], 10);
  EXPECT_GE(rows["integer"], 50);
  EXPECT_GE(rows["decimal"], 50);
  EXPECT_GE(rows["near"], 12);
}

// A closed-loop pole exactly on a tie of its twelfth digit, of a rational solution with no 0 and no
// tie: P and K are decided on their balls, and the pole, a root of the exact return-difference
// polynomial, is decided exactly on its tie. The double integrator with B = [0, 1], R = 1 and the
// poles -t, -u for t = 2^-18 (3.814697265625e-06) and u = 1 + 2^-20 has K = [t u, t + u],
// P = [[t u (t + u), t u], [t u, t + u]] and Q = diag(t^2 u^2, t^2 + u^2), each entry a double; the
// tie shows its even neighbour. Its Kalman-Bucy dual answers the same.
TEST(RiccatiExactZeros, APoleOnATieIsDecidedOnTheReturnDifference) {
  const char* Q = "[[1.4551942983955702e-11, 0], [0, 1.0000019073640942]]";
  const std::string P = "[[3.81471909352e-06, 3.8147009036e-06], [3.8147009036e-06, 1.00000476837]]";
  const std::string gain = "[3.8147009036e-06, 1.00000476837]",
                    poles = "[-1.00000095367, -3.81469726562e-06]";
  const std::string lqr = std::string(R"({"A": [[0, 1], [0, 0]], "B": [0, 1], "Q": )") + Q + R"(, "R": 1})";
  const std::string filter =
      std::string(R"({"A": [[0, 0], [1, 0]], "C": [0, 1], "W": )") + Q + R"(, "V": 1})";
  const std::string lqr_values = R"({"K": )" + gain + R"(, "P": )" + P + R"(, "poles": )" + poles + "}";
  const std::string filter_values = R"({"L": )" + gain + R"(, "P": )" + P + R"(, "poles": )" + poles + "}";
  expect_solved({"ctrl_lqr", lqr.c_str(), lqr_values.c_str()});
  expect_solved({"ctrl_kalman_bucy", filter.c_str(), filter_values.c_str()});
}

// Irrational solutions with an exact 0, an exact tie or a repeated pole, decided by their
// conjugates, in every family and size.
TEST(RiccatiExactZeros, IrrationalSolutionsAreDecidedByTheirConjugates) {
  std::map<std::string, int> rows = answered_rows("control_riccati_conjugate_zeros.txt");
  for (const char* key : {"ctrl_lqr", "ctrl_dlqr", "ctrl_kalman_bucy", "ctrl_discrete_kalman_gain"})
    EXPECT_GE(rows[key], 20) << key;
  for (const char* family : {"worked", "tie", "repeated", "diagonal", "lower", "upper", "companion", "dense"})
    EXPECT_GE(rows[family], 2) << family;
}

// The check values of the documented questions of the four Riccati capabilities, each asked as a
// user types it: every one the inputs allow is answered (the others are refused for an unsymmetric
// weight before any solve).
std::vector<std::string> check_questions(const std::string& file) {
  std::ifstream in(std::filesystem::path(OB_SOURCE_DIR) / "data/capabilities" / file);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<Value> document = ob::json::read(text.str());
  std::vector<std::string> questions;
  if (!document) return questions;
  for (const Value& form : document->find("forms")->items())
    if (const Value* checks = form.find("checks"))
      for (const Value& check : checks->items()) questions.push_back(check.find("q")->as_string());
  return questions;
}

Value asked(const std::string& question) {
  const Value result = ob::ask::ask_question(ob::control::model(), question);
  const Value* answer = result.find("answer");
  return answer != nullptr ? *answer : result;
}

TEST(RiccatiExactZeros, TheDocumentedChecksAreAnsweredThroughTheQuestionReader) {
  int asked_count = 0;
  for (const char* file : {"optimal_control/ctrl_lqr.json", "optimal_control/ctrl_dlqr.json",
                           "estimation/ctrl_kalman_bucy.json", "estimation/ctrl_discrete_kalman_gain.json"}) {
    for (const std::string& question : check_questions(file)) {
      ++asked_count;
      const Value answer = asked(question);
      if (text_of(answer, "outcome") == "SOLVED") continue;
      EXPECT_NE(text_of(answer, "message").find("must be symmetric"), std::string::npos)
          << question << ": " << ob::json::write(answer);
    }
  }
  EXPECT_EQ(asked_count, 74);
  // The LQR question's check with B = [1, 1] and the Kalman-Bucy question's with C = [1, 1]: P = I,
  // the gain [1, 1] and the double pole -1 exactly.
  for (const auto& [question, gain] :
       {std::pair{"LQR gain: A = [[0, 1], [0, 0]], B = [1, 1], Q = [[1, 0], [0, 1]], R = 1", "K"},
        std::pair{"Kalman-Bucy gain: A = [[0, 1], [0, 0]], C = [1, 1], W = [[1, 0], [0, 1]], V = 1", "L"}}) {
    const Value answer = asked(question);
    ASSERT_EQ(text_of(answer, "outcome"), "SOLVED") << question << ": " << ob::json::write(answer);
    const Value values = values_of(answer);
    EXPECT_EQ(numbers_of(*values.find(gain)), (std::vector<double>{1.0, 1.0})) << question;
    EXPECT_EQ(numbers_of(*values.find("P")), (std::vector<double>{1.0, 0.0, 0.0, 1.0})) << question;
    EXPECT_EQ(numbers_of(*values.find("poles")), (std::vector<double>{-1.0, -1.0})) << question;
  }
}

}  // namespace riccati_exact_zeros_test
