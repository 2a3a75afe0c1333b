// The five frequency-domain searches (H-infinity norm, sensitivity peak, bandwidth, stability
// margins, stable gain range) against answers computed with mpmath at 80 digits
// (tests/oracles/frequency_golden.py): a table of systems whose crossings lie far from 1 rad/s,
// each also solved with its frequency scaled by 1e3 and 1e-3, and a random sweep over frequency
// scales from 1e-3 to 1e3 rad/s. The answers must not depend on the frequency unit. A second
// sweep holds lightly damped systems, damping ratios from 1 to 1e-6 (200 digits), and every
// request of the sweeps is answered within a second of processor time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/model_record.h"
#include "json/writer.h"
#include "solve_answers.h"
#include "thread_cpu_clock.h"
#include "twelve_digits.h"

namespace frequency_oracle_test {

using namespace ob::capability_tests;
using ob::json::Value;

// An answer of the system as given shows the 12 digits of the oracle's value (the sweep's file
// holds those digits; the table's 17-digit values lie far from a 12-digit tie). A frequency-scaled
// copy is another exact problem, its coefficients rounded anew: its answer may differ from the
// scaled one by a unit of the twelfth digit, and by no more.
bool close_to(double got, double want, double scale) {
  if (scale == 1.0) return got == ob::testing::twelve_digits(want);
  if (want == 0.0) return got == 0.0;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 11);
  return std::fabs(got - want) <= unit;
}

std::string name_of(const std::string& key) {
  for (const auto& procedure : ob::control::model().procedures) {
    if (procedure.key == key) return procedure.name;
  }
  return "";
}

const std::set<std::string> kFrequencies = {"w_peak", "w_ms", "wb", "w_pc", "w_gc", "w_cross"};

// The answer to `inputs` must be the oracle's `outputs` (every value, frequencies multiplied by
// `scale`), or the refusal with `message` when `outputs` is empty.
void expect_answer(const std::string& key, const std::string& inputs, const std::string& outputs,
                   const std::string& message, double scale = 1.0) {
  const Value answer = solve(key, inputs);
  const std::string context = key + " " + inputs;
  if (outputs.empty()) {
    EXPECT_EQ(text_of(answer, "message"), name_of(key) + ": " + message + ".") << context;
    return;
  }
  if (text_of(answer, "outcome") != "SOLVED") {
    ADD_FAILURE() << context << ": " << ob::json::write(answer);
    return;
  }
  const Value got = values_of(answer);
  const Value want_values = parse(outputs);
  for (const auto& [name, value] : want_values.members()) {
    const Value* member = got.find(name);
    const double want = *value.to_double() * (kFrequencies.contains(name) ? scale : 1.0);
    EXPECT_TRUE(member != nullptr && close_to(*member->to_double(), want, scale))
        << context << "\n  " << name << " got " << (member ? ob::json::write(*member) : "nothing") << " want "
        << want;
  }
}

// The coefficient lists of G(s / scale), brought to the original leading coefficient of den:
// the same system with every frequency multiplied by scale.
std::string scaled_inputs(const std::string& inputs, double scale) {
  const Value system = parse(inputs);
  const std::size_t n = system.find("den")->items().size() - 1;
  Value scaled = Value::object();
  for (const char* part : {"num", "den"}) {
    const auto& coefficients = system.find(part)->items();
    Value list = Value::array();
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
      const std::size_t power = coefficients.size() - 1 - i;
      const double c = *coefficients[i].to_double() * std::pow(scale, static_cast<double>(n - power));
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", c);
      list.push_back(Value::number(text));
    }
    scaled.set(part, std::move(list));
  }
  return ob::json::write(scaled);
}

struct OracleCase {
  const char* key;
  const char* inputs;
  const char* outputs;
};

// Systems whose crossing or stationary-point polynomials span 30 to 50 orders of magnitude
// (the first of each capability; before the search was scaled, each lost its root and answered
// from w = 0 or refused), and a documented system near 1 rad/s.
const OracleCase kTable[] = {
    {"ctrl_hinf_norm",
     R"({"num":[1.97,2647,7536000,1419000000,84980000000],"den":[1,263.9,107300,21100000,2829000000,389300000000]})",
     R"({"hinf":43.786833074113964,"hinf_db":32.8268707110252,"w_peak":225.20229779010424})"},
    {"ctrl_hinf_norm", R"({"num":[1],"den":[1,0.2,1]})",
     R"({"hinf":5.02518907629606,"hinf_db":14.023048140744876,"w_peak":0.9899494936611666})"},
    {"ctrl_hinf_norm", R"({"num":[2,1,1],"den":[1,0.4,1]})",
     R"({"hinf":3.7087785532823205,"hinf_db":11.384618058005708,"w_peak":1.0693335598578193})"},
    // A sharp peak whose squared magnitudes lose eight digits to cancellation: the value is
    // |G(jw)| at the peak, not the square root of a quotient of squares.
    {"ctrl_hinf_norm",
     R"({"num":[0.01900883269116834,-0.018016487254850805,-0.022589003310859265,-0.004889807788859854],)"
     R"("den":[6.168611598212885e-05,0.00017214478429618168,0.0005260399737241635,0.0007457242444145084,)"
     R"(0.0010713046530364872,0.0008983386503327268,0.0006605910855996075,0.00032790370866760257,)"
     R"(6.146636212349029e-05]})",
     R"({"hinf":493181.9957991237,"hinf_db":113.86014427543198,"w_peak":0.9747992573074013})"},
    {"ctrl_sensitivity_peak",
     R"({"num":[42700000000000,3.594e16],"den":[1,8500,33430000,67990000000,57090000000000,1.533e16]})",
     R"({"Ms":1.8692283687620581,"Ms_db":5.43324727139099,"w_ms":2065.8121799895007,"sm":0.534980110890503})"},
    {"ctrl_sensitivity_peak", R"({"num":[2],"den":[1,3,2,0]})",
     R"({"Ms":2.3123140146277734,"Ms_db":7.280936227839544,"w_ms":0.9252900062100639,"sm":0.4324672140868271})"},
    // 1e24 / (s + 1000)^8: wb = 1000 sqrt(2^(1/8) - 1).
    {"ctrl_bandwidth",
     R"({"num":[1e24],"den":[1,8000,28000000,56000000000,70000000000000,5.6e16,2.8e19,8e21,1e24]})",
     R"({"wb":300.84503097983463,"dc_gain":1.0})"},
    {"ctrl_bandwidth", R"({"num":[1,1],"den":[1,0.1,1]})", R"({"wb":2.0558689067688745,"dc_gain":1.0})"},
    {"ctrl_stability_margins",
     R"({"num":[5.12281,55326.3,174278000,44814300000,-534411000000000,-7.25992e17,-2.72247e20],)"
     R"("den":[-2.12459,238.992,2389.13,26526.5,-7226190,4144660,-4736360000,-124649000000,-858018000000]})",
     R"({"gm":154688.98149326217,"gm_db":103.78918759950787,"w_pc":2086.483533242003,)"
     R"("pm_deg":-149.90137998029013,"w_gc":330.31246070580704})"},
    {"ctrl_stability_margins", R"({"num":[10],"den":[1,3,2,0]})",
     R"({"gm":0.6,"gm_db":-4.436974992327127,"w_pc":1.4142135623730951,"pm_deg":-12.997208015488694,)"
     R"("w_gc":1.8022033046069244})"},
    // 1 / (s + 100)^8: w_cross = 100 tan(pi / 8), K_max = (100 / cos(pi / 8))^8.
    {"ctrl_stable_gain_range",
     R"({"num":[1],"den":[1,800,280000,56000000,7000000000,560000000000,28000000000000,800000000000000,1e16]})",
     R"({"K_min":0.0,"K_max":1.8839840974630024e16,"w_cross":41.4213562373095})"},
    {"ctrl_stable_gain_range", R"({"num":[1],"den":[1,3,2,0]})",
     R"({"K_min":0.0,"K_max":6.0,"w_cross":1.4142135623730951})"},
};

TEST(FrequencyOracle, AnswersDoNotDependOnTheFrequencyScale) {
  for (const OracleCase& c : kTable) {
    for (double scale : {1.0, 1e3, 1e-3}) {
      SCOPED_TRACE("frequency scale " + std::to_string(scale));
      expect_answer(c.key, scaled_inputs(c.inputs, scale), c.outputs, "", scale);
    }
  }
}

// Peaks so sharp that 1e-15 changes of the coefficients move them by 0.1 %: the answer is the
// peak of the numbers given (200 digits), so no frequency-scaled copy is compared.
TEST(FrequencyOracle, SharpPeaksOfTheNumbersGiven) {
  const OracleCase cases[] = {
      {"ctrl_hinf_norm",
       R"({"num":[1,1],"den":[1.0,0.00022399999999999997,10102.000000004884,0.26084400000001684,)"
       R"(1020201.0000009293,4.480620000000895,2010100.0000048839,4.22,1000000.0]})",
       R"({"hinf":357179.11095473145,"hinf_db":111.05772103891205,"w_peak":0.9999999999992604})"},
      // Two stationary points within 1e-7 of each other: refused as a tangential crossing before.
      {"ctrl_hinf_norm",
       R"({"num":[165003.88812792124],"den":[1.0,0.00029794924403986117,22.91602908973574,)"
       R"(0.004818470539839879,186.61686820358423,0.02354280254064585,615.9549644379568,)"
       R"(0.030888783832197435,626.655853952912]})",
       R"({"hinf":279351730572613.03,"hinf_db":288.9230273228235,"w_peak":2.6535256401817557})"},
      // A closed-loop pair of damping ratio near 1e-6: Ms was 8.1e9.
      {"ctrl_sensitivity_peak",
       R"({"num":[-0.005986226642179073,0.014567680992949108,-1.241881626320776e-05,4.520135160086672e-05],)"
       R"("den":[1.0,0.0059875629499371655,-0.0011212909037965127,1.2427800584826795e-05,0.0]})",
       R"({"Ms":18031076024.168804,"Ms_db":205.1204328898723,"w_ms":0.08199551069006643,)"
       R"("sm":5.545980720504992e-11})"},
  };
  for (const OracleCase& c : cases) expect_answer(c.key, c.inputs, c.outputs, "");
}

struct GoldenLine {
  std::string key;
  std::string inputs;
  std::string outputs;  // empty for a refusal
  std::string message;
};

std::vector<GoldenLine> read_sweep() {
  std::ifstream in(std::string(OB_GOLDEN_DIR) + "/control_frequency.txt");
  std::vector<GoldenLine> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    const std::string outcome = line.substr(second + 1);
    GoldenLine g{line.substr(0, first), line.substr(first + 1, second - first - 1), "", ""};
    if (outcome.starts_with("ok ")) {
      g.outputs = outcome.substr(3);
    } else {
      g.message = outcome.substr(std::string("refused ").size());
    }
    lines.push_back(std::move(g));
  }
  return lines;
}

TEST(FrequencyOracle, RandomSweepAgreesWithTheOracle) {
  const std::vector<GoldenLine> lines = read_sweep();
  std::map<std::string, int> answered;
  std::map<std::string, int> refused;
  std::chrono::nanoseconds slowest{0};
  for (const GoldenLine& g : lines) {
    const auto start = ob::testing::ThreadCpuClock::now();
    expect_answer(g.key, g.inputs, g.outputs, g.message);
    slowest = std::max(slowest, ob::testing::ThreadCpuClock::now() - start);
    ++(g.outputs.empty() ? refused : answered)[g.key];
  }
  EXPECT_LT(slowest, std::chrono::seconds(1));
  // Every capability is swept with at least 200 systems, most of them answered.
  for (const char* key : {"ctrl_hinf_norm", "ctrl_sensitivity_peak", "ctrl_bandwidth",
                          "ctrl_stability_margins", "ctrl_stable_gain_range"}) {
    EXPECT_GE(answered[key] + refused[key], 200) << key;
    EXPECT_GE(answered[key], 60) << key;
  }
}

}  // namespace frequency_oracle_test
