// A second-order system written b/(s^2 + a1 s + a0): its natural frequency and damping ratio are
// the doubles nearest their exact values, and a form the page cannot read as the system it
// describes is doubted by name.

#include "ask/written_second_order_form.h"

#include <gtest/gtest.h>

#include <string>

#include "ask/ask_entry.h"
#include "framework/model_record.h"
#include "json/writer.h"

namespace ob::ask {
namespace {

// The expected doubles were computed apart, from 80-digit roots rounded once.
TEST(WrittenSecondOrderForm, RootsAreTheNearestDoublesExactWhereRational) {
  const struct {
    rt::Rational r;
    double root;
  } cases[] = {
      {rt::Rational(16), 4.0},
      {rt::Rational(9, 4), 1.5},
      {rt::Rational(81, 400), 0.45},  // zeta of 7.2/(2·4): a rational root, not a double's square root
      {rt::Rational(10), 3.1622776601683795},
      {rt::Rational(1, 10), 0.31622776601683794},
      {rt::Rational(2), 1.4142135623730951},
      {rt::Rational(1, 5), 0.4472135954999579},
      {rt::Rational(7, 3), 1.5275252316519468},
      {rt::Rational(mpz_class("100000000000000000000000000000000000000000000000001"), 3),
       5.773502691896257e+24},
      {rt::Rational(1, mpz_class("300000000000000000000000000000000000000000000000000")),
       5.773502691896258e-26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r.get_str());
    EXPECT_EQ(nearest_root(c.r), c.root);
  }
  EXPECT_EQ(nearest_root(rt::Rational(0)), std::nullopt);
  EXPECT_EQ(nearest_root(rt::Rational(-4)), std::nullopt);
}

// Each form is doubted by what makes it another system or another reading than the page's.
TEST(WrittenSecondOrderForm, FormsThePageCannotTakeAreDoubtedByName) {
  const struct {
    const char* question;
    const char* message;
  } cases[] = {
      {"rise time of G(s) = 2/(s^2 + 0.4s + 1)", "'2/(s^2 + 0.4s + 1)' has a DC gain other than 1"},
      {"percent overshoot of T(s) = 50/(s^2 + 4s + 25)", "has a DC gain other than 1"},
      {"peak time of the open-loop G(s) = 4/(s^2 + 2s + 4)", "is written as an open loop"},
      {"peak time of E(s)/R(s) = 4/(s^2 + 2s + 4)", "is written for E/R"},
      {"peak time of 4/(s^2 + 2s + 4) with zeta = 0.6",
       "is not read as zeta and wn where the question writes zeta"},
      {"second-order step response of 8/(s^2 + 2s + 4) at t = 1 s with K = 3", "writes K beside it"},
      {"peak time of 4/(s^2 + 2s + 4) and of 9/(s^2 + 3s + 9)", "'9/(s^2 + 3s + 9)' is a second system"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask_question(control::model(), c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(result.find("answer"), nullptr);
    EXPECT_NE(result.find("message")->as_string().find(c.message), std::string::npos);
  }
}

}  // namespace
}  // namespace ob::ask
