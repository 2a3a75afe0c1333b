// The gate of the engine's entries: request texts above the size limit, lists above the longest
// list an input accepts, numbers beyond the double range and nonzero numbers below the least
// subnormal are refused before anything is built, with a message that names the limit; messages
// quote at most a short prefix of a value. A subnormal input is refused in the same words where it
// is typed.

#include "core/request_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ask/ask_entry.h"
#include "core/solve_json.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "search/search_entry.h"
#include "thread_cpu_clock.h"

namespace ob::core {
namespace {

const Pack& built_in_pack() {
  return control::model();
}

json::Value answer_of(const std::string& request) {
  return json::read(engine_solve_json(built_in_pack(), request)).value();
}

std::string repeated(std::string_view piece, std::size_t count, std::string_view separator = ",") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += piece;
  }
  return text;
}

std::string list_of(std::size_t count) {
  return "[" + repeated("1", count) + "]";
}

std::string pade_request(const std::string& theta) {
  return R"({"key":"ctrl_pade","inputs":{"theta":)" + theta + R"(,"n":1}})";
}

TEST(RequestGuard, TheBuiltInPacksLimits) {
  const RequestLimits limits = request_limits(built_in_pack());
  EXPECT_EQ(limits.max_bytes, kMaxRequestBytes);
  EXPECT_EQ(limits.max_list_entries, 12u);  // the longest vector any input declares
}

TEST(RequestGuard, RefusesWhatPassesALimitBeforeBuildingIt) {
  struct Case {
    std::string request;
    std::string message;  // INVALID_INPUT with this message
  };
  const std::string ten_megabytes = R"({"key":"ctrl_poles_zeros","inputs":{"num":)" + list_of(5000000) + "}}";
  const std::string many_numbers(60000, '9');
  const Case cases[] = {
      {ten_megabytes, "the request is " + std::to_string(ten_megabytes.size()) +
                          " bytes long; a request may have at most 65536 bytes"},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":)" + list_of(13) + R"(,"den":[1,1]}})",
       "a list holds more than 12 entries"},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":)" + list_of(20000) + "}}",
       "a list holds more than 12 entries"},
      {R"({"key":"ctrl_lyapunov","inputs":{"A":[)" + repeated("[1]", 13) + "]}}",
       "a list holds more than 12 entries"},
      {R"({"key":"ctrl_lyapunov","inputs":{"A":[[1],)" + list_of(13) + "]}}",
       "a list holds more than 12 entries"},
      {R"({"key":"ctrl_pade","inputs":[)" + repeated(R"(["n",1])", 13) + "]}",
       "a list holds more than 12 entries"},
      {pade_request("1e309"), "theta: 1e309 is beyond the floating-point range"},
      {pade_request("-2.5E+400"), "theta: -2.5E+400 is beyond the floating-point range"},
      {pade_request("[1, 1e999]"), "theta: 1e999 is beyond the floating-point range"},
      {R"({"key":"ctrl_pade","inputs":{"theta":2,"n":)" + many_numbers + "}}",
       "n: " + std::string(60, '9') + "\u2026 is beyond the floating-point range"},
      {R"({"key":"ctrl_pade","budget":1e400})", "budget: 1e400 is beyond the floating-point range"},
  };
  for (const Case& c : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const json::Value answer = answer_of(c.request);
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::milliseconds(100)) << c.message;
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.message;
    EXPECT_EQ(answer.find("message")->as_string(), c.message);
    EXPECT_TRUE(answer.find("value")->is_null()) << c.message;  // an answer like any refusal
  }
}

TEST(RequestGuard, WhatStaysWithinTheLimitsGoesOn) {
  struct Case {
    std::string request;
    const char* outcome;
    std::string message;
  };
  const Case cases[] = {
      // Twelve entries pass the gate; the input's own length limit answers.
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":)" + list_of(12) + R"(,"den":[1,1]}})", "INVALID_INPUT",
       "num: allows at most 10 entries, got 12."},
      {pade_request("0e-400"), "INVALID_INPUT",  // zero as written, with any exponent
       "Pade approximation of a time delay: theta must be positive."},
      {pade_request("2.2250738585072014e-308"), "SOLVED", ""},  // the least normal double
      // The largest double passes the gate; the body refuses its coefficient 2 / theta, below
      // the normal doubles.
      {pade_request("1.7976931348623157e308"), "INVALID_INPUT",
       "Pade approximation of a time delay: the result is out of the floating-point range for these inputs."},
      {R"({"key":"ctrl_pade","inputs":{"theta":2,"n":1}, "note":")" + std::string(65000, 'x') + "\"}",
       "SOLVED", ""},
  };
  for (const Case& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("outcome")->as_string(), c.outcome) << c.request.substr(0, 80);
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.request.substr(0, 80);
  }
}

// A number written in digits inside a text passes the gate as text; where the engine reads it, it
// is refused in the gate's own words, whichever reader meets it.
TEST(RequestGuard, NumbersWrittenAsTextBeyondTheRangeAreNamedAlike) {
  const std::string digits_310 = "1" + std::string(309, '0');
  const struct {
    std::string request;
    std::string message;
  } cases[] = {
      {pade_request(R"("1e309")"), "theta: 1e309 is beyond the floating-point range"},
      {pade_request(R"("-1e400")"), "theta: -1e400 is beyond the floating-point range"},
      {R"({"key":"ctrl_peak_time","inputs":{"zeta":"0.5","wn":")" + digits_310 + R"("}})",
       "wn: " + digits_310.substr(0, 60) + "\u2026 is beyond the floating-point range"},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":"[1]","den":"[1, 1e309]"}})",
       "den: 1e309 is beyond the floating-point range."},
      // An infinity spelled out is no number beyond the range.
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":"[1]","den":"[1, inf]"}})",
       "den: 'inf' is not a finite number."},
  };
  for (const auto& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.request;
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.request;
  }
}

// A nonzero number below the least subnormal reads as 0: taken as 0 it made an unstable polynomial
// marginal, a tiny pole a pole at 0 and a small damping none. It is refused by name as its twin
// beyond the range is, on every way in and every input kind; 0 written with any exponent is still 0.
TEST(RequestGuard, NumbersNoDoubleHoldsAreNamedAlike) {
  const struct {
    std::string request;
    std::string message;  // INVALID_INPUT with this message
  } cases[] = {
      {R"({"key":"ctrl_pole_stability","inputs":{"den":"[1, 1, -1e-400]"}})",
       "den: -1e-400 is below the floating-point range."},
      {R"({"key":"ctrl_dc_gain","inputs":{"num":"[1]","den":"[1, 1e-400]"}})",
       "den: 1e-400 is below the floating-point range."},
      {R"({"key":"ctrl_mass_spring_damper","inputs":{"m":"1","c":"1e-400","k":"1"}})",
       "c: 1e-400 is below the floating-point range"},
      {pade_request(R"("1e-400")"), "theta: 1e-400 is below the floating-point range"},
      {pade_request(R"("-2e-324")"), "theta: -2e-324 is below the floating-point range"},
      {pade_request(R"(" 0.000001E-319 ")"), "theta: 0.000001E-319 is below the floating-point range"},
      {pade_request(R"("10⁻⁴⁰⁰")"), "theta: 10\u207b\u2074\u2070\u2070 is below the floating-point range"},
      {pade_request(R"("2.5×10⁻⁴⁰⁰")"),
       "theta: 2.5\u00d710\u207b\u2074\u2070\u2070 is below the floating-point range"},
      {pade_request(R"("1/1e400")"), "theta: 1/1e400 is below the floating-point range"},
      {R"({"key":"ctrl_pade","inputs":{"theta":"1","n":"1e-400"}})",
       "n: 1e-400 is below the floating-point range."},
      // JSON numbers, refused at the gate while the request is read.
      {pade_request("1e-400"), "theta: 1e-400 is below the floating-point range"},
      {pade_request("-2e-324"), "theta: -2e-324 is below the floating-point range"},
      {R"({"key":"ctrl_dc_gain","inputs":{"num":[1],"den":[1, 1e-400]}})",
       "den: 1e-400 is below the floating-point range"},
      {R"({"key":"ctrl_lqr","inputs":{"A":[[0,1],[0,1e-330]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1}})",
       "A: 1e-330 is below the floating-point range"},
      // Matrices written as texts, a number with its unit.
      {R"({"key":"ctrl_lqr","inputs":{"A":"[[0,1],[0,1e-400]]","B":"[0,1]","Q":"[[1,0],[0,1]]","R":"1"}})",
       "A: 1e-400 is below the floating-point range."},
      {R"({"key":"ctrl_lqr","inputs":{"A":"[0 1; 0 1]","B":"[0,1]","Q":"[1 0; 0 -1e-400]","R":"1"}})",
       "Q: -1e-400 is below the floating-point range."},
      {R"({"key":"ctrl_pade","inputs":{"theta":"1e-400 s","n":1}})",
       "theta: 1e-400 s is below the floating-point range"},
  };
  for (const auto& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.request;
    EXPECT_EQ(answer.find("message")->as_string(), json::read("\"" + c.message + "\"")->as_string())
        << c.request;
  }
  // The question reader passes the number on as written, and the same words answer.
  const json::Value asked = ask::ask_question(built_in_pack(), "pade approximation theta = 1e-400, n = 2");
  EXPECT_EQ(asked.find("message")->as_string(), "theta: 1e-400 is below the floating-point range");
  // Zero written any way stays zero: the body's own refusal of a zero theta answers.
  for (const char* zero : {R"("0")", R"("0.0")", R"("-0")", R"("0e-500")", "0e-500", "-0.0"})
    EXPECT_EQ(answer_of(pade_request(zero)).find("message")->as_string(),
              "Pade approximation of a time delay: theta must be positive.")
        << zero;
}

// A subnormal double keeps as few as 1 significant bit, fewer than the 12 digits an answer shows:
// dc_gain of 1.48e-323 / (s + 1e-323) showed 1.5. A nonzero number read as one is refused by name
// as written, in a JSON number or a text, alone, with its unit or in a list, on every input kind;
// its twin at the least normal double is answered.
TEST(RequestGuard, SubnormalsAreRefusedByName) {
  const struct {
    std::string request;
    std::string message;  // INVALID_INPUT with this message
  } cases[] = {
      {pade_request(R"("-2.5e-320")"), "theta: -2.5e-320 is below the floating-point range"},
      {pade_request("-4.9e-324"), "theta: -4.9e-324 is below the floating-point range"},
      {pade_request(R"(" 0.000001E-303 ")"), "theta: 0.000001E-303 is below the floating-point range"},
      {pade_request(R"("1/1e308")"), "theta: 1/1e308 is below the floating-point range"},
      {pade_request(R"("2.225073858507201e-308")"),
       "theta: 2.225073858507201e-308 is below the floating-point range"},
      {R"({"key":"ctrl_pade","inputs":[["theta",1e-310],["n",1]]})",
       "theta: 1e-310 is below the floating-point range"},
      {R"({"key":"ctrl_pade","inputs":{"theta":"2e-320 s","n":1}})",
       "theta: 2e-320 s is below the floating-point range"},
      {R"({"key":"ctrl_resonant_peak","inputs":{"zeta":5e-324,"wn":1}})",
       "zeta: 5e-324 is below the floating-point range"},
      {R"({"key":"ctrl_first_order_specs","inputs":{"K":1,"tau":"5e-324"}})",
       "tau: 5e-324 is below the floating-point range"},
      {R"({"key":"ctrl_mass_spring_damper","inputs":{"m":"1","c":"1e-320","k":"4"}})",
       "c: 1e-320 is below the floating-point range"},
      {R"({"key":"ctrl_mass_spring_damper","inputs":{"m":2e-320,"c":2,"k":4}})",
       "m: 2e-320 is below the floating-point range"},
      {R"({"key":"ctrl_dc_gain","inputs":{"num":["1.48e-323"],"den":[1,"1e-323"]}})",
       "num: 1.48e-323 is below the floating-point range."},
      {R"({"key":"ctrl_dc_gain","inputs":{"num":[1.48e-323],"den":[1,1e-323]}})",
       "num: 1.48e-323 is below the floating-point range."},
      {R"({"key":"ctrl_pole_stability","inputs":{"den":"1e-308, 1, 1"}})",
       "den: 1e-308 is below the floating-point range."},
      {R"({"key":"ctrl_lqr","inputs":{"A":[[0,1],[0,1e-320]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1}})",
       "A: 1e-320 is below the floating-point range."},
      {R"({"key":"ctrl_lqr","inputs":{"A":"[0 1; 0 -1e-310]","B":"[0,1]","Q":"[[1,0],[0,1]]","R":"1"}})",
       "A: -1e-310 is below the floating-point range."},
      {R"({"key":"ctrl_lqr","inputs":{"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":"2e-320"}})",
       "R: 2e-320 is below the floating-point range"},
      {R"({"key":"ctrl_log_decrement","inputs":{"x1":1,"xn":"2e-320","n":1}})",
       "xn: 2e-320 is below the floating-point range"},
      {R"({"key":"ctrl_log_decrement","inputs":{"x1":1,"xn":0.5,"n":"1e-320"}})",
       "n: 1e-320 is below the floating-point range."},
      {R"({"key":"ctrl_routh_hurwitz","inputs":{"coefficients":[1,6,11,-1e-310]}})",
       "coefficients: -1e-310 is below the floating-point range."},
      {R"({"key":"ctrl_feedback_connection","inputs":{"num_g":[10],"den_g":[1e-310,2,0]}})",
       "den_g: 1e-310 is below the floating-point range."},
      {R"({"key":"ctrl_series_connection","inputs":{"num1":[1],"den1":[1,2e-320],"num2":[2],"den2":[1,3]}})",
       "den1: 2e-320 is below the floating-point range."},
      {R"({"key":"ctrl_tf_evaluate","inputs":{"num":[1],"den":[1e-308,1],"s_re":0,"s_im":1}})",
       "den: 1e-308 is below the floating-point range."},
  };
  for (const auto& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.request;
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.request;
  }
  // Twins at the least normal double are answered: the roots of 2^-1022 s^2 + s + 1 are -1 and
  // about -2^1022 (-1/a + 1 + a + ...), and such an entry of A leaves K = [1, sqrt 3].
  const json::Value poles =
      answer_of(R"({"key":"ctrl_pole_stability","inputs":{"den":"2.2250738585072014e-308, 1, 1"}})");
  EXPECT_EQ(
      json::write(*poles.find("values")),
      R"([["poles",[-4.49423283716e+307,-1.0],""],["max_real_part",-1.0,""],["stability","asymptotically stable",""]])");
  const json::Value lqr = answer_of(
      R"({"key":"ctrl_lqr","inputs":{"A":[[0,1],[0,2.2250738585072014e-308]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1}})");
  EXPECT_EQ(json::write(lqr.find("values")->items()[0].items()[1]), "[1.0,1.73205080757]");
  EXPECT_EQ(answer_of(pade_request("2.2250738585072014e-308")).find("outcome")->as_string(), "SOLVED");
  // The question reader passes the number on as written, in a documented form and in words.
  for (const char* question :
       {"mass-spring-damper: m = 1, c = 1e-320, k = 4", "mass-spring-damper m = 1, c = 1e-320, k = 4"}) {
    const json::Value asked = ask::ask_question(built_in_pack(), question);
    EXPECT_EQ(asked.find("message")->as_string(), "c: 1e-320 is below the floating-point range") << question;
  }
}

// A whole-number input written past its own limit is refused by that limit, however many digits it
// has: the limit is what to change, not how the number is written.
TEST(RequestGuard, WholeNumbersPastAnInputsLimitNameTheLimit) {
  const std::string nines(400, '9');
  const std::string shown_nines = std::string(60, '9') + "\u2026";
  const struct {
    std::string request;
    std::string message;
  } cases[] = {
      {R"({"key":"ctrl_discrete_step","inputs":{"numz":[0.5],"denz":[1,-0.5],"k":100000000000000000000}})",
       "k: must be at most 500, got 1e+20."},
      {R"({"key":"ctrl_discrete_step","inputs":{"numz":[0.5],"denz":[1,-0.5],"k":")" + nines + R"("}})",
       "k: must be at most 500, got " + shown_nines + "."},
      {R"({"key":"ctrl_log_decrement","inputs":{"x1":1,"xn":0.5,"n":")" + nines + R"("}})",
       "n: must be at most 1000, got " + shown_nines + "."},
      {R"({"key":"ctrl_pade","inputs":{"theta":2,"n":"-)" + nines + R"("}})",
       "n: must be at least 1, got -" + std::string(59, '9') + "\u2026."},
  };
  for (const auto& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.request.substr(0, 80);
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.request.substr(0, 80);
  }
  const struct {
    std::string question;
    std::string message;
  } asked[] = {
      {"discrete step response: numz = [0.5], denz = [1, -0.5], k = " + nines,
       "k: must be at most 500, got " + shown_nines + "."},
      {"logarithmic decrement: x1 = 1, xn = 0.5, n = " + nines,
       "n: must be at most 1000, got " + shown_nines + "."},
      {"pade approximation theta = 2, n = " + nines, "n: must be at most 6, got " + shown_nines + "."},
  };
  for (const auto& c : asked)
    EXPECT_EQ(ask::ask_question(built_in_pack(), c.question).find("message")->as_string(), c.message)
        << c.question.substr(0, 60);
}

TEST(RequestGuard, PlainTextRequestsAreCheckedForTheirSizeOnly) {
  const std::string at_limit(kMaxRequestBytes, '[');
  const auto accepted = guard_request(built_in_pack(), at_limit, RequestSyntax::Text);
  ASSERT_TRUE(std::holds_alternative<json::Value>(accepted));
  EXPECT_EQ(std::get<json::Value>(accepted).as_string(), at_limit);
  const auto refused = guard_request(built_in_pack(), at_limit + "[", RequestSyntax::Text);
  ASSERT_TRUE(std::holds_alternative<RequestRefusal>(refused));
  EXPECT_EQ(std::get<RequestRefusal>(refused).outcome, "INVALID_INPUT");
  const json::Value asked = ask::ask_question(built_in_pack(), at_limit + "[");
  EXPECT_EQ(asked.find("outcome")->as_string(), "INVALID_INPUT");
  EXPECT_EQ(asked.find("message")->as_string(), std::get<RequestRefusal>(refused).message);
  EXPECT_EQ(search::search_capabilities(built_in_pack(), "routh" + std::string(kMaxRequestBytes, ' '), 5),
            "[]");
  EXPECT_NE(search::search_capabilities(built_in_pack(), "routh" + std::string(60000, ' '), 5), "[]");
}

TEST(RequestGuard, NotJsonStaysUnrecognized) {
  const json::Value answer = answer_of("[1, 2");
  EXPECT_EQ(answer.find("outcome")->as_string(), "UNRECOGNIZED_FORMAT");
  EXPECT_EQ(answer.members().size(), 2u);
}

// Every message that quotes a value quotes at most 60 characters of it, then "…".
TEST(RefusalMessages, QuoteAShortPrefixOfALongValue) {
  const std::string long_text(5000, 'q');
  const std::string prefix(60, 'q');
  struct Case {
    std::string request;
    std::string message;
  };
  const Case cases[] = {
      {R"({"key":")" + long_text + R"(","inputs":{}})", "unknown capability '" + prefix + "\u2026'"},
      {R"({"key":"ctrl_pade","inputs":{")" + long_text + R"(":1}})",
       "'" + prefix +
           "\u2026' is not an input of ctrl_pade. It takes: theta (time delay in seconds), n (approximation "
           "order (1 to 6))."},
      {pade_request("\"" + long_text + "\""), "theta='" + std::string(59, 'q') + "\u2026 is not a number."},
      {R"({"key":"ctrl_cohen_coon","inputs":{"controller":")" + long_text + "\"}}",
       "controller: one of P, PI, PID; got '" + std::string(59, 'q') + "\u2026."},
      {R"({"key":"ctrl_poles_zeros","inputs":{"num":[1],"den":)" + list_of(12) + "}}",
       "den: allows at most 10 entries, got 12."},
      {pade_request("[" + repeated("123456789", 10) + "]"),
       "theta=" + ("[" + repeated("123456789", 10, ", ")).substr(0, 60) + "\u2026 is not a number."},
  };
  for (const Case& c : cases) {
    const json::Value answer = answer_of(c.request);
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.request.substr(0, 80);
  }
}

}  // namespace
}  // namespace ob::core
