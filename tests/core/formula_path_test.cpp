/*
 * Runs solve on relations loaded from a JSON pack and compares the answers, from the solved value
 * down to the exact message. A request goes from a JSON text through inputs_of into named input
 * values, then with a pack, a key and an optional target into solve, which returns an Answer. The
 * pack is parsed once and shared as a const object, so a test that needs it altered copies it
 * first. Solved values are checked twice, against an expected number and by substitution into the
 * relation. The other tests cover refusals, lost precision and which specification a key finds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "core/answer_json.h"
#include "core/relation_solver.h"
#include "core/solve.h"
#include "json/reader.h"

namespace ob::core {
namespace {

// The synthetic relation pack: velocity, kinetic energy (a default and a requirement), a
// quadratic with two roots, a difference that cancels, a gap of log1p terms that cannot be
// trusted at equal inputs, and a Lambert-W inversion with two branches.
const Pack& relation_pack() {
  // The static runs this lambda once, at the first call. A failed load is recorded as a test
  // failure without stopping the run: an empty Pack is kept, so lookups in it fail as well and the
  // load message is the one to read first.
  static const Pack pack = [] {
    std::ifstream file(std::string(OB_GOLDEN_DIR) + "/../core/relations/relations.json");
    std::ostringstream text;
    text << file.rdbuf();
    OrError<Pack> loaded = load_pack_from_text(text.str());
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    return loaded.ok() ? std::move(loaded).value() : Pack();
  }();
  return pack;
}

RequestInputs inputs_of(std::string_view json) {
  const json::Value parsed = json::read(json).value();
  RequestInputs inputs;
  // Inputs keep the order they are written in, and two names for one quantity stay separate
  // entries, which the test with both speed and v relies on; solve settles which one counts.
  for (const auto& [name, value] : parsed.members()) inputs.emplace_back(name, json_to_input_value(value));
  return inputs;
}

Answer solve_in(const Pack& pack, std::string_view key, std::string_view inputs,
                std::optional<std::string> target = std::nullopt) {
  return solve(pack, key, inputs_of(inputs), target);
}

Answer solve_relation_key(std::string_view key, std::string_view inputs,
                          std::optional<std::string> target = std::nullopt) {
  return solve_in(relation_pack(), key, inputs, std::move(target));
}

// Returns a reference into the shared pack, which outlives the tests. An unknown key throws,
// because there is no relation to refer to.
const RelationSpec& relation_named(std::string_view key) {
  for (const RelationSpec& relation : relation_pack().relations)
    if (relation.key == key) return relation;
  throw std::runtime_error("no relation " + std::string(key));
}

TEST(FormulaPath, SolutionsSatisfyTheirRelation) {
  // Answers come in the unit of the quantity's kind, so the expected numbers do too: 36 km/h is 10
  // m/s, which over 1 min gives 10 * 60 = 600 m. Kinetic energy without m takes the default of 2
  // kg, so 3 m/s gives 2 * 3^2 / 2 = 9 J. The target "speed" is another name for v.
  const struct {
    const char* key;
    const char* inputs;
    const char* target;
    double expected;
  } cases[] = {
      {"velocity", R"({"d": "100 m", "t": "9.58 s"})", nullptr, 100 / 9.58},
      {"velocity", R"({"v": "36 km/h", "t": "1 min"})", nullptr, 600.0},
      {"velocity", R"({"d": "1 km", "v": 4})", nullptr, 250.0},
      {"kinetic_energy", R"({"v": "3 m/s"})", nullptr, 9.0},
      {"kinetic_energy", R"({"E": "9 J"})", "speed", 3.0},
      {"kinetic_energy", R"({"E": "9 J", "v": "3 m/s"})", "m", 2.0},
      {"kinetic_energy", R"({"E": "9 J", "v": "30 m/s"})", "m", 0.02},
      {"quadratic", R"({"a": 1, "b": -2, "c": 1})", nullptr, 1.0},  // a double root, found twice
      {"difference", R"({"r1": "25 °C"})", nullptr, 298.15 - 293.15},
      {"difference", R"({"r1": "20 °C", "r2": "10 °C"})", nullptr, 10.0},
      {"lambert", R"({"y": 1})", nullptr, 0.5671432904097838},
      {"lambert", R"({"y": 1e10})", nullptr, 20.02868541330495},
      {"lambert", R"({"x": 2})", nullptr, 2 * std::exp(2.0)},
  };
  for (const auto& c : cases) {
    // A null target has to become nullopt here, since a std::string cannot be built from a null
    // pointer. Without a target, solve picks the quantity to compute itself.
    const Answer answer =
        solve_relation_key(c.key, c.inputs, c.target ? std::optional<std::string>(c.target) : std::nullopt);
    // ASSERT rather than EXPECT, because the lines below dereference value and solved_for, which a
    // failed answer may leave empty.
    ASSERT_EQ(answer.outcome, "SOLVED") << c.key << " " << c.inputs << ": " << answer.message;
    ASSERT_TRUE(answer.value);
    // The tolerance is relative, 1e-14 of the expected number. The 25 °C case is written as a
    // subtraction for that reason: readings near 300 K can each round by up to about 2.8e-14, so a
    // plain 5.0 could miss the allowed 5e-14.
    EXPECT_NEAR(*answer.value, c.expected, std::fabs(c.expected) * 1e-14) << c.key << " " << c.inputs;
    // Substituted back, the value satisfies the whole relation.
    SymbolValues values(answer.si.begin(), answer.si.end());
    // The si list holds the inputs and defaults but not the result, so the solved value is added
    // to give the relation a value for its remaining symbol.
    values[*answer.solved_for] = *answer.value;
    const std::optional<RelativeResidual> residual = relation_residual(relation_named(c.key), values);
    ASSERT_TRUE(residual) << c.key;
    // This bound is tighter than the one on the value, as it measures how well the formula
    // balances and not how closely the table's number was written.
    EXPECT_LE(residual->residual, 1e-15) << c.key << " " << c.inputs;
  }
}

TEST(FormulaPath, AnswerCarriesTheRelationAndItsInputs) {
  // Both names mean v and both texts mean the same speed, 10.8 / 3.6 = 3 m/s, so the echoed text
  // further down is what tells which input was kept.
  const Answer answer = solve_relation_key("kinetic_energy", R"({"speed": "10.8 km/h", "v": "3 m/s"})");
  ASSERT_EQ(answer.outcome, "SOLVED");
  // Exact equality is fine here: 2 * 9 / 2 involves small whole numbers that doubles hold without
  // rounding.
  EXPECT_EQ(answer.value, 9.0);
  EXPECT_EQ(answer.unit, "J");
  EXPECT_EQ(answer.solved_for, "E");
  EXPECT_EQ(answer.target, "E");
  EXPECT_EQ(answer.phrase, "kinetic energy");
  EXPECT_EQ(answer.name, "Kinetic energy");
  EXPECT_EQ(answer.equation, "E = m v^2 / 2");
  EXPECT_EQ(answer.assumptions,
            (std::vector<std::string>{"a 2 kg test mass", "the situation is: moving body"}));
  // The later input for v wins; v keeps its first place, and the default follows.
  EXPECT_EQ(answer.si, (SiValues{{"v", 3.0}, {"m", 2.0}}));
  // The echo runs parallel to si, with v first and the default m second, and a default is marked
  // as such in its text.
  ASSERT_EQ(answer.input_echo.size(), 2u);
  EXPECT_EQ(answer.input_echo[0].text, "3 m/s");
  EXPECT_EQ(answer.input_echo[0].unit, "m/s");
  EXPECT_EQ(answer.input_echo[1].text, "default: a 2 kg test mass");
  EXPECT_EQ(
      answer_json_text(answer),
      R"({"outcome":"SOLVED","message":"","value":9.0,"unit":"J","solved_for":"E","si":[["v",3.0],["m",2.0]],)"
      R"("target":"E","phrase":"kinetic energy","assumptions":["a 2 kg test mass","the situation is: moving body"],)"
      R"("name":"Kinetic energy","equation":"E = m v^2 / 2"})");
  // A number without a unit is read in the kind's unit; a symbol with a default can be the target.
  const Answer mass = solve_relation_key("kinetic_energy", R"({"E": 9, "v": 3})", "m");
  // The given 9 and 3 lead to 2 * 9 / 3^2 = 2, computed for m although it has a default that would
  // otherwise fill it in.
  EXPECT_EQ(mass.value, 2.0);
  EXPECT_EQ(mass.input_echo[0].text, "9 J");
  // A temperature difference takes no offset; a default in an offset unit always does.
  EXPECT_EQ(solve_relation_key("difference", R"({"g": "5 °C"})", "r1").value, 293.15 + 5.0);
}

// Requests refused for their inputs or target name the key or the input. Failures of range, roots
// or precision start with the relation's own name instead, as in "Average velocity:". The rows
// compare the full text, so a change of wording in the solver has to be repeated here.
TEST(FormulaPath, RequestsItCannotSolve) {
  // Unknown inputs and unknown targets are answered with this same list, which names symbols,
  // kinds and units in the relation's order.
  const std::string velocity_symbols = "v (velocity, m/s), d (length, m), t (time, s)";
  // The numbers are chosen to reach each failure. x^2 - 3x + 2 has the roots 2 and 1, while x^2 +
  // x + 2 has the discriminant 1 - 8 = -7. A product of -0.2 lies between -1/e, about -0.368, and
  // 0, where two exponents fit. For x = 800 the product's power of ten is log10(800) + 800 /
  // ln(10), about 350.3, hence 1e350.
  const struct {
    const char* key;
    const char* inputs;
    const char* target;
    const char* outcome;
    std::string message;
  } cases[] = {
      {"velocity", R"({"d": "100 m"})", nullptr, "NEEDS_INPUT",
       "velocity needs t (travel time, s). Example: solve('velocity', d='... m', t='... s')."},
      {"velocity", "{}", nullptr, "NEEDS_INPUT",
       "velocity needs d (distance travelled, m), t (travel time, s). Example: solve('velocity', d='... m', "
       "t='... s')."},
      {"kinetic_energy", R"({"E": "9 J", "v": "3 m/s", "m": "2 kg"})", nullptr, "INVALID_INPUT",
       "every quantity of kinetic_energy is given; leave out the one to compute (or pass target=)."},
      {"velocity", R"({"v": 3})", "d", "NEEDS_INPUT",
       "velocity needs t (travel time, s). Example: solve('velocity', v='... m/s', t='... s')."},
      {"velocity", R"({"v": 3, "d": 1, "t": 2})", nullptr, "INVALID_INPUT",
       "every quantity of velocity is given; leave out the one to compute (or pass target=)."},
      {"velocity", R"({"mass": 3})", nullptr, "INVALID_INPUT",
       "'mass' is not an input of velocity. It takes: " + velocity_symbols + "."},
      {"velocity", R"({"d": 3})", "mass", "INVALID_INPUT",
       "target 'mass' is not a quantity of velocity. It has: " + velocity_symbols + "."},
      {"velocity", R"({"d": 3})", "d", "INVALID_INPUT",
       "d is given as an input and asked for as the target."},
      {"velocity", R"({"d": "3 s"})", nullptr, "INVALID_INPUT",
       "d is a length: its unit must be like m, not 's'."},
      {"velocity", R"({"d": "three"})", nullptr, "INVALID_INPUT",
       "cannot read d='three': give a number and a unit of length (e.g. '3 m')."},
      {"velocity", R"({"d": "3 parsecs"})", nullptr, "INVALID_INPUT",
       "cannot read d='3 parsecs': give a number and a unit of length (e.g. '3 m')."},
      // A number written beyond the double range is named as the request gate names a JSON one,
      // not taken for an infinity that no formula value satisfies.
      {"velocity", R"({"d": "1e309", "t": "2 s"})", nullptr, "INVALID_INPUT",
       "d: 1e309 is beyond the floating-point range"},
      {"velocity", R"({"d": "-1e400 m", "t": "2 s"})", nullptr, "INVALID_INPUT",
       "d: -1e400 m is beyond the floating-point range"},
      // And its twin below the normal doubles, which read as 0 m.
      {"velocity", R"({"d": "1e-400 m", "t": "2 s"})", nullptr, "INVALID_INPUT",
       "d: 1e-400 m is below the floating-point range"},
      {"velocity", R"({"d": "100 m", "t": "0 s"})", nullptr, "INVALID_INPUT",
       "Average velocity: travel time (t) must be greater than zero, but it was given as 0 s. Check this "
       "input."},
      {"velocity", R"({"d": "-5 m", "t": "1 s"})", nullptr, "INVALID_INPUT",
       "Average velocity: distance travelled (d) must be zero or more, but it was given as -5 m. Check this "
       "input."},
      {"velocity", R"({"v": "-2 m/s", "t": "1 s"})", nullptr, "INVALID_INPUT",
       "Average velocity: with these inputs, distance travelled (d) would come out as -2 m, which is "
       "impossible: "
       "it must be zero or more. These inputs cannot all hold at once: check each value and its unit."},
      {"quadratic", R"({"a": 1, "b": -3, "c": 2})", nullptr, "AMBIGUOUS",
       "Quadratic equation: these inputs allow 2 values of root (x): 2, 1. The formula alone cannot choose "
       "between them; use a capability or a condition that tells them apart."},
      {"quadratic", R"({"a": 1, "b": 1, "c": 2})", nullptr, "INVALID_INPUT",
       "Quadratic equation: with these inputs, no real value of root (x) satisfies the formula (it would "
       "need, "
       "for example, the square root or logarithm of a negative number, or a division by zero). These inputs "
       "cannot all hold at once: check each value and its unit."},
      {"quadratic", R"({"a": 1, "b": 2})", nullptr, "NEEDS_INPUT",
       "quadratic needs c (dimensionless, 1). Example: solve('quadratic', a='... 1', b='... 1', c='... 1')."},
      {"lambert", R"({"y": -0.2})", nullptr, "AMBIGUOUS",
       "Product with its exponential: these inputs allow 2 values of exponent (x): -0.2592, -2.543. The "
       "formula "
       "alone cannot choose between them; use a capability or a condition that tells them apart."},
      {"lambert", R"({"x": 800})", nullptr, "OUT_OF_SCOPE",
       "Product with its exponential: with these inputs, product (y) comes out at about 1e350, larger than "
       "the "
       "largest number this program can represent (about 1e308)."},
      {"rate_gap", R"({"p": 0.001, "q": 0.001})", nullptr, "OUT_OF_SCOPE",
       "Gap of continuous rates: with these inputs rate gap (g) cannot be computed reliably: nearly equal "
       "quantities cancel in the formula and no digit of the result survives in double precision. Check each "
       "value and its unit."},
  };
  for (const auto& c : cases) {
    const Answer answer =
        solve_relation_key(c.key, c.inputs, c.target ? std::optional<std::string>(c.target) : std::nullopt);
    EXPECT_EQ(answer.outcome, c.outcome) << c.key << " " << c.inputs;
    EXPECT_EQ(answer.message, c.message) << c.key << " " << c.inputs;
    // A refusal must leave the value empty, so a caller that looks at the value alone does not
    // take a failure for a result.
    EXPECT_FALSE(answer.value) << c.key << " " << c.inputs;
  }
}

// Three degrees of loss are told apart: some digits survive and are shown, fewer than two survive,
// or none do, which the refusal table covers with equal p and q. In the second case here q exceeds
// p by 1e-14, so the gap is about -1e-14 / 1.001 = -9.99e-15.
TEST(FormulaPath, CancellationIsReportedWithTheDigitsThatSurvive) {
  // The readings agree in their first twelve digits, so the subtraction leaves 1e-12 and little of
  // the precision of either.
  const Answer detailed = solve_relation_key("difference", R"({"r1": "1.000000000001 K", "r2": "1 K"})");
  EXPECT_EQ(detailed.outcome, "OUT_OF_SCOPE");
  EXPECT_EQ(
      detailed.message,
      "Difference of two readings: with these inputs only about 2 significant digits of gap between the "
      "readings (g) are certain (nearly equal quantities cancel in the formula): gap between the readings "
      "\u2248 1e-12 K. Give the inputs with more significant digits, or check that they are not almost equal "
      "by mistake.");
  // The answer still tells what was being solved and from which inputs, but carries no unit, and
  // the approximate result appears in the message.
  EXPECT_EQ(detailed.solved_for, "g");
  EXPECT_EQ(detailed.si.size(), 2u);
  EXPECT_FALSE(detailed.unit);
  // A dimensionless target ("1") carries no unit in the message.
  EXPECT_EQ(
      solve_relation_key("rate_gap", R"({"p": 0.001, "q": 0.00100000000001})").message,
      "Gap of continuous rates: with these inputs only about 3 significant digits of rate gap (g) are "
      "certain "
      "(nearly equal quantities cancel in the formula): rate gap \u2248 -9.99e-15. Give the inputs with more "
      "significant digits, or check that they are not almost equal by mistake.");
  // Less than two digits survive: the short message.
  const Answer lost = solve_relation_key("difference", R"({"r1": "1.0000000000000018 K", "r2": "1 K"})");
  // The larger reading is stored eight double steps of about 2.2e-16 above 1, so the gap is about
  // 1.8e-15. No approximate value is quoted for it.
  EXPECT_EQ(lost.message,
            "Difference of two readings: with these inputs gap between the readings (g) cannot be computed "
            "reliably: nearly equal quantities cancel in the formula. Give the inputs with more significant "
            "digits, or check that they are not almost equal by mistake.");
}

TEST(FormulaPath, InconsistentDimensionsNeverSolve) {
  // A copy, because the shared pack is const and other tests read it. The flag is cleared on every
  // relation, so the test does not depend on their order.
  Pack pack = relation_pack();
  for (RelationSpec& relation : pack.relations) relation.dimensions_consistent = false;
  // With the flag set these inputs would give 10 m/s, so the refusal comes from the flag alone.
  // The name and unit are still filled in, but the message stays empty.
  const Answer answer = solve_in(pack, "velocity", R"({"d": "100 m", "t": "10 s"})");
  EXPECT_EQ(answer.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(answer.message, "");
  EXPECT_FALSE(answer.value);
  EXPECT_EQ(answer.name, "Average velocity");
  EXPECT_EQ(answer.unit, "m/s");
}

TEST(FormulaPath, SolveLooksUpProceduresBeforeRelations) {
  Pack pack = relation_pack();
  // Keys are matched with their case, so the capital V finds nothing even though the relation
  // "velocity" exists.
  EXPECT_EQ(solve_in(pack, "Velocity", "{}").message, "unknown capability 'Velocity'");
  ProcedureSpec procedure;
  // The procedure takes the key of an existing relation, which forces a choice between the two.
  procedure.key = "velocity";
  procedure.name = "A procedure";
  pack.procedures.push_back(procedure);
  // The relation would accept d. The empty list after "It takes:" shows that the procedure, which
  // has no inputs, was found first.
  EXPECT_EQ(solve_in(pack, "velocity", R"({"d": 1})").message,
            "'d' is not an input of velocity. It takes: .");
}

}  // namespace
}  // namespace ob::core
