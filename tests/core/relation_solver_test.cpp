/*
 * Checks how a relation is solved for one symbol: given values are checked, forms are evaluated,
 * and candidates are filtered by sign, merged and tested against the residual. The helpers build a
 * one-relation pack from JSON fragments, so each test states just the forms, sign and residual it
 * needs. Most tests solve for x with y = 1; those that need another target, or further given
 * values, call solve_form_for_target directly. Failures are told apart by their kind, with the
 * rejected values or a decimal exponent as evidence.
 */
#include "core/relation_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ob::core {
namespace {

// A relation of symbol x (the target, with `sign`) and y, whose forms for x are `forms`.
RelationSpec relation(const std::string& forms, const std::string& sign = "any",
                      const std::string& residual = "[]") {
  // forms is a comma-separated list of form objects without the brackets, so an empty string means
  // no forms; residual is a whole JSON array. y is declared positive here, which is why a y of 0
  // is refused.
  const std::string document = R"({"kinds": {}, "relations": [{"key": "r", "order": ["x", "y"],
      "symbols": {"x": {"sign": ")" +
                               sign + R"("}, "y": {"sign": "positive"}},
      "forms": {"x": [)" + forms +
                               R"(]}, "residual_terms": )" + residual + R"(, "residual_bounded": []}]})";
  OrError<Pack> pack = load_pack_from_text(document);
  // This check does not stop the test, so a pack that fails to load is reported and the caller
  // goes on with an empty relation.
  EXPECT_TRUE(pack.ok()) << (pack.ok() ? "" : pack.error().message);
  return pack.ok() ? pack.value().relations[0] : RelationSpec();
}

std::string form(const std::string& tree) {
  return R"({"form": )" + tree + R"(, "terms": [], "bounded_terms": []})";
}

base::Expected<SolvedValue, DomainFailure> solve(const RelationSpec& r,
                                                 const SymbolValues& values = {{"y", 1.0}}) {
  return solve_form_for_target(r, "x", values);
}

// For cases that must fail: an unexpected success is reported with its value, and a default
// DomainFailure lets the caller's own checks still run.
DomainFailure failure(const RelationSpec& r, const SymbolValues& values = {{"y", 1.0}}) {
  auto solved = solve(r, values);
  EXPECT_FALSE(solved.ok()) << "solved as " << (solved.ok() ? solved.value().value : 0.0);
  return solved.ok() ? DomainFailure{} : solved.error();
}

TEST(RelationSolver, GivenValuesAreCheckedFirst) {
  // The form would fail; the given value is refused before any form is evaluated.
  const RelationSpec r = relation(form(R"({"s": "nowhere"})"));
  const DomainFailure given = failure(r, {{"y", 0.0}});
  EXPECT_EQ(given.kind, DomainFailureKind::GivenOutOfRange);
  EXPECT_EQ(given.symbol, "y");
  EXPECT_EQ(given.values, std::vector<double>{0.0});
  // NaN is not refused as a given value, unlike 0; the failure here comes from the form, which has
  // no value.
  EXPECT_EQ(failure(r, {{"y", std::nan("")}}).kind, DomainFailureKind::NoRealValue);
  // 0 passes for a nonnegative symbol (here x, given alongside).
  const RelationSpec zero_ok = relation(form(R"({"n": 2})"), "nonnegative");
  EXPECT_TRUE(solve_form_for_target(zero_ok, "x", {{"y", 1.0}, {"x", 0.0}}).ok());
  EXPECT_EQ(solve_form_for_target(zero_ok, "x", {{"y", 1.0}, {"x", -1.0}}).error().kind,
            DomainFailureKind::GivenOutOfRange);
}

TEST(RelationSolver, ValuesAcceptedRejectedAndMerged) {
  // A row with a value expects success and its kind and values go unused; a row without one
  // expects that failure. Candidates 2 and 2.000001 merge into the first, while 2 and 2.01 stay
  // apart and are both reported. A value of the wrong sign is dropped if another form fits, as
  // with -2 and then 5, and is listed in the failure if none does.
  const struct {
    const char* name;
    std::string forms;
    std::string sign;
    std::optional<double> value;
    DomainFailureKind kind;
    std::vector<double> values;
  } cases[] = {
      {"one value", form(R"({"n": 2})"), "any", 2.0, {}, {}},
      {"duplicate within 1e-6", form(R"({"n": 2})") + "," + form(R"({"n": 2.000001})"), "any", 2.0, {}, {}},
      {"two values",
       form(R"({"n": 2})") + "," + form(R"({"n": 2.01})"),
       "any",
       std::nullopt,
       DomainFailureKind::SeveralValues,
       {2.0, 2.01}},
      {"imaginary part within 1e-9", form(R"({"c": [3, 1e-12]})"), "any", 3.0, {}, {}},
      {"not real", form(R"({"c": [3, 1e-8]})"), "any", std::nullopt, DomainFailureKind::NoRealValue, {}},
      {"failing form", form(R"({"s": "z"})"), "any", std::nullopt, DomainFailureKind::NoRealValue, {}},
      {"sign",
       form(R"({"n": -2})"),
       "nonnegative",
       std::nullopt,
       DomainFailureKind::ImpossibleValues,
       {-2.0}},
      {"sign, then a good form", form(R"({"n": -2})") + "," + form(R"({"n": 5})"), "positive", 5.0, {}, {}},
      {"zero is not positive",
       form(R"({"n": 0})"),
       "positive",
       std::nullopt,
       DomainFailureKind::ImpossibleValues,
       {0.0}},
      {"zero is nonnegative", form(R"({"n": 0})"), "nonnegative", 0.0, {}, {}},
      {"subnormal", form(R"({"n": 1e-320})"), "any", std::nullopt, DomainFailureKind::OutOfRange, {}},
      {"beyond the doubles",
       form(R"({"^": [{"n": 10}, {"n": 400}]})"),
       "any",
       std::nullopt,
       DomainFailureKind::OutOfRange,
       {}},
      {"beyond the doubles with a forbidden sign",
       form(R"({"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]})"),
       "positive",
       std::nullopt,
       DomainFailureKind::ImpossibleMagnitude,
       {}},
      // The value is lost in its own rounding error: 0, or impossible for a positive target.
      {"no digit survives", form(R"({"+": [{"n": 1}, {"n": -1}, {"n": 1e-16}]})"), "any", 0.0, {}, {}},
      {"no digit survives, positive",
       form(R"({"+": [{"n": 1}, {"n": -1}, {"n": 1e-16}]})"),
       "positive",
       std::nullopt,
       DomainFailureKind::ImpossibleValues,
       {0.0}},
  };
  for (const auto& c : cases) {
    const auto solved = solve(relation(c.forms, c.sign));
    // This tests whether a value is present, not whether it is nonzero, so the rows expecting 0.0
    // are checked as successes too.
    if (c.value) {
      ASSERT_TRUE(solved.ok()) << c.name;
      EXPECT_EQ(solved.value().value, *c.value) << c.name;
      continue;
    }
    ASSERT_FALSE(solved.ok()) << c.name << " gave " << solved.value().value;
    EXPECT_EQ(solved.error().kind, c.kind) << c.name;
    EXPECT_EQ(solved.error().symbol, "x") << c.name;
    EXPECT_EQ(solved.error().values, c.values) << c.name;
  }
  // The exponent is a decimal logarithm. A subnormal keeps few bits, so 1e-320 gives only about
  // -320, hence the tolerance.
  EXPECT_NEAR(failure(relation(form(R"({"n": 1e-320})"))).exponent, -320.0, 0.01);
  EXPECT_EQ(failure(relation(form(R"({"^": [{"n": 10}, {"n": 400}]})"))).exponent, 400.0);
  const DomainFailure magnitude =
      failure(relation(form(R"({"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]})"), "positive"));
  // No double holds -10^400, so the failure describes it by a sign of -1 and an exponent of 400.
  EXPECT_EQ(magnitude.sign, -1.0);
  EXPECT_EQ(magnitude.exponent, 400.0);
}

TEST(RelationSolver, NoFormsForTheTarget) {
  const RelationSpec r = relation(form(R"({"n": 1})"));
  EXPECT_EQ(solve_form_for_target(r, "y", {{"x", 1.0}}).error().kind, DomainFailureKind::NoRealValue);
  EXPECT_EQ(failure(relation("")).kind, DomainFailureKind::NoRealValue);
}

TEST(RelationSolver, AlternativesWhenTheFormIsNotFinite) {
  // 1/y at y = 0 is infinite; the alt and then the first finite variant stand in.
  const std::string inverse = R"({"^": [{"s": "y"}, {"n": -1}]})";
  const RelationSpec with_alt =
      relation(R"({"form": )" + inverse +
               R"(, "alt": {"n": 7}, "variants": [{"n": 8}], "terms": [], "bounded_terms": []})");
  // y is NaN because a y of 0 would be refused as a given value before the form was tried. The alt
  // 7 is taken ahead of the variant 8.
  EXPECT_EQ(solve_form_for_target(with_alt, "x", {{"y", std::nan("")}}).value().value, 7.0);
  const RelationSpec with_variant =
      relation(R"({"form": )" + inverse +
               R"(, "variants": [{"s": "none"}, {"n": 8}], "terms": [], "bounded_terms": []})");
  EXPECT_EQ(solve_form_for_target(with_variant, "x", {{"y", std::nan("")}}).value().value, 8.0);
}

TEST(RelationSolver, TheVariantThatLosesFewestDigitsIsChosen) {
  // x = y - (y - 1e-9) cancels; the variant 1e-9 is exact and equal in value.
  const RelationSpec r = relation(
      R"({"form": {"+": [{"s": "y"}, {"*": [{"n": -1}, {"+": [{"s": "y"}, {"n": -1e-9}]}]}]},
          "variants": [{"n": 1e-9}], "terms": [], "bounded_terms": []})");
  const auto solved = solve(r, {{"y", 1.0}});
  ASSERT_TRUE(solved.ok());
  // In doubles, 1 - (1 - 1e-9) is off by about 3e-17, or 3e-8 of the result, so exact equality
  // shows that the variant was used.
  EXPECT_EQ(solved.value().value, 1e-9);
}

TEST(RelationSolver, NewtonStepsPolishAnApproximateForm) {
  // x e^x = y: a form that is only close to W(1) is polished on the residual.
  const RelationSpec r =
      relation(form(R"({"n": 0.56714})"), "any",
               R"([{"*": [{"s": "x"}, {"f": "exp", "a": [{"s": "x"}]}]}, {"*": [{"n": -1}, {"s": "y"}]}])");
  const auto solved = solve(r, {{"y", 1.0}});
  ASSERT_TRUE(solved.ok());
  // The form starts 3.3e-6 away from the root. One Newton step leaves about 9e-12, still outside
  // this tolerance, and a second goes below the spacing of doubles.
  EXPECT_NEAR(solved.value().value, 0.5671432904097838, 4e-16);
  EXPECT_LT(solved.value().bound, 1e-14);
  // A form too far off fails the consistency test instead.
  const RelationSpec far =
      relation(form(R"({"n": 0.5})"), "any",
               R"([{"*": [{"s": "x"}, {"f": "exp", "a": [{"s": "x"}]}]}, {"*": [{"n": -1}, {"s": "y"}]}])");
  // At x = 0.5, x e^x is about 0.824 against y = 1, a relative residual near 0.1.
  EXPECT_EQ(failure(far).kind, DomainFailureKind::NoRealValue);
}

TEST(RelationSolver, ResidualIsRelativeToTheTermsMagnitudes) {
  const RelationSpec zero =
      relation(form(R"({"n": 1})"), "any", R"([{"n": 0}, {"*": [{"n": 0}, {"s": "x"}]}])");
  const std::optional<RelativeResidual> nothing = relation_residual(zero, {{"x", 1.0}, {"y", 1.0}});
  ASSERT_TRUE(nothing);
  // All terms are 0, so there is no magnitude to divide by; the residual is 0 and not NaN.
  EXPECT_EQ(nothing->residual, 0.0);
  EXPECT_EQ(nothing->bound, 0.0);
  EXPECT_TRUE(passes_residual_test(*nothing));
  const RelationSpec sum =
      relation(form(R"({"n": 1})"), "any", R"([{"s": "x"}, {"*": [{"n": -1}, {"s": "y"}]}])");
  const std::optional<RelativeResidual> off = relation_residual(sum, {{"x", 3.0}, {"y", 1.0}});
  // The terms are 3 and -1: their sum 2 over the sum of their magnitudes 4 gives 0.5.
  EXPECT_EQ(off->residual, 0.5);
  EXPECT_FALSE(passes_residual_test(*off));
  // Without a value for y, or with an infinite x, there is no residual at all, as opposed to a
  // large one.
  EXPECT_FALSE(relation_residual(sum, {{"x", 3.0}}));
  EXPECT_FALSE(relation_residual(sum, {{"x", INFINITY}, {"y", 1.0}}));
}

}  // namespace
}  // namespace ob::core
