/*
 * Checks the exact sentences explain_domain_failure writes for the kinds of failure listed below.
 * The fixture holds a small pack, which gives kinds their units, and a relation, which gives
 * symbols their phrases and permitted ranges. The explain helper puts a kind, a symbol and
 * whatever numbers that kind uses into a DomainFailure and passes it on with both. A second test
 * covers failures no sentence can be written for, where the result is an empty string.
 */
#include "core/domain_failure_text.h"

#include <gtest/gtest.h>

#include <string>

#include "symbol_fixture.h"

namespace ob::core {
namespace {

constexpr const char* kContradiction = "These inputs cannot all hold at once: check each value and its unit.";

class DomainFailureText : public testing::Test {
 protected:
  void SetUp() override {
    pack_.kinds["time"] = KindSpec{"time", "s", {}, false};
    // The unit "1" marks a plain number and is left out of the text: r is listed as 2, where t is
    // listed as 2 s.
    pack_.kinds["ratio"] = KindSpec{"ratio", "1", {}, false};
    pack_.kinds["length"] = KindSpec{"length", "m", {}, false};
    // The symbols differ in what they leave out: r has an empty phrase, so its name stands in, and
    // x_pos has neither phrase nor range, so it reads "x pos" and "must be valid".
    relation_.symbols = {test::symbol("t", "time", "plain", "settling time", "positive"),
                         test::symbol("r", "ratio", "plain", "", "nonnegative"),
                         test::symbol("x_pos", "length")};
  }
  std::string explain(DomainFailureKind kind, std::string symbol, std::vector<double> values = {},
                      double exponent = 0.0, double sign = 0.0, const InputTexts& texts = {}) {
    return explain_domain_failure(DomainFailure{kind, std::move(symbol), std::move(values), exponent, sign},
                                  relation_, pack_, texts);
  }
  Pack pack_;
  RelationSpec relation_;
};

TEST_F(DomainFailureText, EveryKind) {
  using K = DomainFailureKind;
  // The text the input was given as wins over the number; r below has no text, so its -0.5 is
  // written instead.
  EXPECT_EQ(explain(K::GivenOutOfRange, "t", {0.0}, 0, 0, {{"t", "0 ms"}}),
            "settling time (t) must be greater than zero, but it was given as 0 ms. Check this input.");
  EXPECT_EQ(
      explain(K::GivenOutOfRange, "t", {-2.0}, 0, 0, {{"t", "default: a test"}}),
      "settling time (t) must be greater than zero, but it was given as default: a test. Check this input.");
  EXPECT_EQ(explain(K::GivenOutOfRange, "r", {-0.5}),
            "r (r) must be zero or more, but it was given as -0.5. Check this input.");
  // The value is rounded to four significant digits, -1.23456 to -1.235, and the second value,
  // 5.0, is not mentioned.
  EXPECT_EQ(
      explain(K::ImpossibleValues, "t", {-1.23456, 5.0}),
      std::string("with these inputs, settling time (t) would come out as -1.235 s, which is impossible: it "
                  "must be greater than zero. ") +
          kContradiction);
  EXPECT_EQ(explain(K::NoRealValue, "x_pos"),
            std::string(
                "with these inputs, no real value of x pos (x_pos) satisfies the formula (it would need, for "
                "example, the square root or logarithm of a negative number, or a division by zero). ") +
                kContradiction);
  EXPECT_EQ(
      explain(K::SeveralValues, "t", {2.0, 3.0}),
      "these inputs allow 2 values of settling time (t): 2 s, 3 s. The formula alone cannot choose between "
      "them; use a capability or a condition that tells them apart.");
  EXPECT_EQ(explain(K::SeveralValues, "r", {2.0, 3.0, 1e-7}),
            "these inputs allow 3 values of r (r): 2, 3, 1e-07. The formula alone cannot choose between "
            "them; use a "
            "capability or a condition that tells them apart.");
  // The exponent is a power of ten rounded down: 400.2 gives 1e400 and -320.4 gives 1e-321.
  EXPECT_EQ(
      explain(K::OutOfRange, "t", {}, 400.2),
      "with these inputs, settling time (t) comes out at about 1e400 s, larger than the largest number this "
      "program can represent (about 1e308).");
  EXPECT_EQ(
      explain(K::OutOfRange, "r", {}, -320.4),
      "with these inputs, r (r) comes out at about 1e-321, smaller than the smallest number this program can "
      "represent (about 1e-308): it is effectively zero.");
  EXPECT_EQ(
      explain(K::Unreliable, "x_pos"),
      "with these inputs x pos (x_pos) cannot be computed reliably: nearly equal quantities cancel in the "
      "formula and no digit of the result survives in double precision. Check each value and its unit.");
  EXPECT_EQ(explain(K::ImpossibleMagnitude, "t", {}, 350.7, -1.0),
            std::string("with these inputs, settling time (t) would come out at about -1e350 s, which is "
                        "impossible: it must be greater than zero. ") +
                kContradiction);
  EXPECT_EQ(
      explain(K::ImpossibleMagnitude, "x_pos", {}, 400, 1.0),
      std::string("with these inputs, x pos (x_pos) would come out at about 1e400 m, which is impossible: it "
                  "must be valid. ") +
          kContradiction);
}

TEST_F(DomainFailureText, NothingForAnUnknownSymbolOrAMissingValue) {
  EXPECT_EQ(explain(DomainFailureKind::NoRealValue, "nope"), "");
  EXPECT_EQ(explain(DomainFailureKind::SeveralValues, "t"), "");
  // Neither a given text nor a value exists for t here, so there is nothing to quote.
  EXPECT_EQ(explain(DomainFailureKind::GivenOutOfRange, "t"), "");
}

}  // namespace
}  // namespace ob::core
