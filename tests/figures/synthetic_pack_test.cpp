// The synthetic pack that carries the figures no control capability reaches: its procedures
// answer as a user of each would expect, refuse what they cannot read, and their answers reach
// the drawers they exist for.

#include "synthetic_pack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "json/reader.h"
#include "json/writer.h"
#include "xml_check.h"

namespace ob::synthetic {
namespace {

// The inputs are spliced in as they stand, so the caller passes a complete JSON object. Neither
// argument is escaped.
std::string request(std::string_view key, std::string_view inputs) {
  return R"({"key": ")" + std::string(key) + R"(", "inputs": )" + std::string(inputs) +
         R"(, "target": null})";
}

// Returns the parsed reply whatever its outcome, so that the answering and the refusing cases
// share it. The tests check the outcome themselves.
json::Value solved(std::string_view key, std::string_view inputs) {
  return json::read(core::engine_solve_json(synthetic_pack(), request(key, inputs))).value();
}

// Values are compared as compact JSON, which also fixes their kind: a share of one is "1.0", a
// count is "2" and a string keeps its quotes.
TEST(SyntheticPack, ProceduresAnswer) {
  struct Case {
    std::string key;
    std::string inputs;
    std::string output;
    std::string value;  // as compact JSON
  };
  // The expected values follow by hand. AaBb crossed with AaBb shows both dominant traits in 3/4 *
  // 3/4 = 0.5625 and both recessive ones in 1/16 = 0.0625. By way of C, B is 2 + 1 = 3 from A,
  // shorter than the direct 4; an edge without a length counts 1, and a node out of reach has the
  // distance null. A shift of -27 acts as -1, and other characters and the letters' case are kept.
  // New York scores 42 + 69 = 111 by places in the alphabet.
  const std::vector<Case> cases = {
      {"syn_genotype_cross", R"({"P1": "AaBb", "P2": "AaBb"})", "dominant_share", "0.5625"},
      {"syn_genotype_cross", R"({"P1": "AaBb", "P2": "AaBb"})", "recessive_share", "0.0625"},
      {"syn_genotype_cross", R"({"P1": "AA", "P2": "aa"})", "dominant_share", "1.0"},
      {"syn_xor_list", R"({"bits": "a = 1, b = false; c: T"})", "odd", "false"},
      {"syn_xor_list", R"({"bits": "a = 1, b = false; c: T"})", "ones", "2"},
      {"syn_formula_truth", R"({"f": "(a and not b) -> a"})", "holds", "true"},
      {"syn_formula_truth", R"({"f": "a & !b"})", "holds", "false"},
      {"syn_formula_truth", R"({"f": "a & !b"})", "witness", R"({"a":true,"b":false})"},
      {"syn_formula_truth", R"({"f": "b xor a <-> 0"})", "witness", R"({"a":false,"b":false})"},
      {"syn_formula_truth", R"({"f": "1 & 0"})", "satisfiable", "false"},
      {"syn_formula_truth", "{\"f\": \"\u00ac p \u2228 q\"}", "witness", R"({"p":false,"q":false})"},
      {"syn_shortest_path", R"({"graph": "A-B 4, A-C 2, C-B 1", "start": "A", "goal": "B"})", "distance",
       "3.0"},
      {"syn_shortest_path", R"({"graph": "A-B 4, A-C 2, C-B 1", "start": "A", "goal": "B"})", "path",
       R"(["A","C","B"])"},
      {"syn_shortest_path", R"({"graph": "A-B, C-D", "start": "A", "goal": "B"})", "dist",
       "[0.0,1.0,null,null]"},
      {"syn_letter_shift", R"({"word": "Zoo!", "shift": "1"})", "shifted", R"("App!")"},
      {"syn_letter_shift", R"({"word": "abc", "shift": "-27"})", "shifted", R"("zab")"},
      {"syn_word_score", R"({"word": "New York"})", "score", "111"},
  };
  for (const Case& c : cases) {
    const json::Value answer = solved(c.key, c.inputs);
    // Stops the test on a refusal, since the values read next belong to a solved answer. The whole
    // reply is printed to show the message.
    ASSERT_EQ(answer.find("outcome")->as_string(), "SOLVED")
        << c.key << " " << c.inputs << json::write(answer);
    // "values" holds [name, value, unit] triples.
    const json::Array& outputs = answer.find("values")->items();
    // Outputs are found by name, so a procedure may list them in another order or add more without
    // failing these cases.
    const auto found = std::find_if(outputs.begin(), outputs.end(), [&](const json::Value& o) {
      return o.items()[0].as_string() == c.output;
    });
    // Has to stop the test before found is dereferenced, because the end iterator points at no
    // output.
    ASSERT_NE(found, outputs.end()) << c.key << " " << c.output << json::write(answer);
    EXPECT_EQ(json::write(found->items()[1]), c.value) << c.key << " " << c.inputs;
  }
}

// A refusal names the input at fault and what it must be, after the title of the procedure. The
// full message is compared, so a change of wording in the pack needs the same change here.
TEST(SyntheticPack, ProceduresRefuseWhatTheyCannotRead) {
  struct Case {
    std::string key;
    std::string inputs;
    std::string message;
  };
  // Inputs that look alike can fail at different checks. "Ab" has an even length but pairs two
  // genes. "a and 2" holds a sign the formula cannot contain, while "(a and" holds only known
  // signs and fails by its structure. The thirteen names without operators are not well formed
  // either, yet the answer speaks of the limit of 12, so the variables are counted first. A-B, C-D
  // is refused here for the goal D, though the same graph is solved above for B.
  const std::vector<Case> cases = {
      {"syn_genotype_cross", R"({"P1": "AaBb", "P2": "AaCc"})",
       "Dominant share of a cross: P1 and P2 must name the same genes in the same order."},
      {"syn_genotype_cross", R"({"P1": "AaB", "P2": "AaBb"})",
       "Dominant share of a cross: P1 must be letter pairs such as AaBb (1 to 8 genes)."},
      {"syn_genotype_cross", R"({"P1": "Ab", "P2": "Ab"})",
       "Dominant share of a cross: P1 must be letter pairs such as AaBb (1 to 8 genes)."},
      {"syn_xor_list", R"({"bits": "a = 1, a = 0"})",
       "Parity of an assignment list: bits must be a list of distinct names with 0 or 1, such as a = 1, b = "
       "0."},
      {"syn_xor_list", R"({"bits": "a=1b=0"})",
       "Parity of an assignment list: bits must be a list of distinct names with 0 or 1, such as a = 1, b = "
       "0."},
      {"syn_formula_truth", R"({"f": "a and 2"})",
       "Truth of a boolean formula: f must be a formula of names, 0, 1, brackets and and, or, not, xor, ->, "
       "<->."},
      {"syn_formula_truth", R"({"f": "(a and"})",
       "Truth of a boolean formula: f is not a well-formed formula."},
      {"syn_formula_truth", R"({"f": "a b c d e f g h i j k l m"})",
       "Truth of a boolean formula: f must have at most 12 variables."},
      {"syn_shortest_path", R"({"graph": "A-B -1", "start": "A", "goal": "B"})",
       "Shortest path: graph must have finite lengths of at least 0."},
      {"syn_shortest_path", R"({"graph": "A-B, C-D", "start": "A", "goal": "D"})",
       "Shortest path: goal cannot be reached from start."},
      {"syn_shortest_path", R"({"graph": "A-B", "start": "Q", "goal": "B"})",
       "Shortest path: start must be a node of graph."},
      {"syn_word_score", R"({"word": "a2c"})", "Word score: word must hold ASCII letters and blanks only."},
  };
  for (const Case& c : cases) {
    const json::Value answer = solved(c.key, c.inputs);
    EXPECT_EQ(answer.find("outcome")->as_string(), "INVALID_INPUT") << c.key << " " << c.inputs;
    EXPECT_EQ(answer.find("message")->as_string(), c.message) << c.key << " " << c.inputs;
  }
  // Declining differs from refusing: it is an alternative of its own in the outcome and says that
  // the key is not this pack's. The dispatch is called directly with no arguments, so the key
  // alone must decide.
  EXPECT_TRUE(std::holds_alternative<core::ProcedureDeclined>(synthetic_dispatch("ctrl_pade", {})))
      << "a key of another pack is declined";
}

// Gives the same reading at each call, so no time seems to pass while figures are made and the
// speed of the machine cannot change what is drawn.
std::uint64_t frozen_clock() {
  return 5'000'000;
}

TEST(SyntheticPack, AnswersReachTheirDrawers) {
  // The clock is replaced for as long as this object lives, so it must stand before the loop that
  // asks for figures.
  const figures::ScopedFigureClock clock(frozen_clock);
  struct Case {
    std::string key;
    std::string inputs;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"syn_xor_list", R"({"bits": "a = 1, b = 0"})", "Truth table: odd for every value of a, b"},
      {"syn_formula_truth", R"({"f": "a & !b"})", "Truth table of f over a, b"},
      {"syn_shortest_path", R"({"graph": "A-B 4, A-C 2, C-B 1", "start": "A", "goal": "B"})",
       "The network of graph (3 nodes, 3 edges)"},
  };
  for (const Case& c : cases) {
    const std::string text = request(c.key, c.inputs);
    // The request is solved first and its reply is dropped; the figures are then asked for with
    // the very same text. Note that figure_entry takes the function synthetic_pack itself, where
    // the solve takes the pack it returns.
    core::engine_solve_json(synthetic_pack(), text);
    const figures::FigureList figures =
        figures::test::parsed_figures(figures::figure_entry(synthetic_pack, text));
    // One answer may have several figures, so the expected one is looked for by its title at any
    // place in the list.
    const auto found = std::find_if(figures.begin(), figures.end(),
                                    [&](const figures::FigureRecord& f) { return f.title == c.title; });
    ASSERT_NE(found, figures.end()) << c.key;
    // A title alone does not show that the drawing is usable, so the SVG must also pass the XML
    // check without a fault.
    EXPECT_EQ(test::xml_fault(found->svg), "") << c.key;
  }
}

// Of the four rows over a and b, a & !b is true only at a = 1, b = 0, so the witness is not a
// matter of search order. The caption writes it with 1 and 0, where the answer itself has true and
// false.
TEST(SyntheticPack, FormulaTableRingsTheWitness) {
  const figures::ScopedFigureClock clock(frozen_clock);
  const std::string text = request("syn_formula_truth", R"({"f": "a & !b"})");
  core::engine_solve_json(synthetic_pack(), text);
  const figures::FigureList figures =
      figures::test::parsed_figures(figures::figure_entry(synthetic_pack, text));
  // Must stop the test on an empty list, as front() needs at least one figure. The truth table is
  // expected to come first.
  ASSERT_FALSE(figures.empty());
  EXPECT_NE(figures.front().caption.find(" Ringed: witness (a = 1, b = 0)."), std::string::npos)
      << figures.front().caption;
}

}  // namespace
}  // namespace ob::synthetic
