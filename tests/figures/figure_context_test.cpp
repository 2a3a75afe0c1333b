// What the builder reads off an answer and a request: tracked outputs, the label output, the
// summary, the inputs sentence and the sweep candidates of every kind of input.

#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "figures/drawers/grid_sweep.h"
#include "figures/sampling/sweep_candidates.h"

namespace ob::figures {
namespace {

// The value is given as text, not as a double, so each test fixes the exact digits the answer
// carries. The third member stays empty, here and in the text helper below.
AnswerValue number(std::string symbol, std::string unit, std::string text) {
  return {std::move(symbol), std::move(unit), "", json::Value::number(std::move(text))};
}
AnswerValue text(std::string symbol, std::string value) {
  return {std::move(symbol), "", "", json::Value::string(std::move(value))};
}

// Runs the real context maker with the key fig_line for every case, whatever symbols the values
// carry; inputs matter only to tests that pass them.
FigureContext context_of(AnswerValues values, core::RequestInputs inputs = {}) {
  return fig_make_context(test::fixture_pack(), "fig_line", std::nullopt, std::move(values),
                          std::move(inputs));
}

TEST(FigureContextTest, TrackedOutputsShareTheUnitWithinAFactorOfThirty) {
  // 30 s against 1 s is a ratio of exactly 30, which still counts as within the factor. The output
  // b is near in size but in metres, so it is left out.
  const FigureContext thirty =
      context_of({number("y", "s", "30"), number("a", "s", "1"), number("b", "m", "2")});
  EXPECT_EQ(thirty.tracked, (std::vector<OutputRef>{{"y", std::nullopt}, {"a", std::nullopt}}));
  // One step past the limit: 31 to 1 drops a and leaves y alone.
  const FigureContext beyond = context_of({number("y", "s", "31"), number("a", "s", "1")});
  EXPECT_EQ(beyond.tracked, (std::vector<OutputRef>{{"y", std::nullopt}}));
  const AnswerValue array{"poles", "", "",
                          json::Value::array({json::Value::number("1"), json::Value::number("2")})};
  // A text is never tracked here, and an array is tracked entry by entry, each reference holding
  // the entry's index from 0.
  EXPECT_EQ(context_of({text("kind", "stable"), array}).tracked,
            (std::vector<OutputRef>{{"poles", 0}, {"poles", 1}}));
}

TEST(FigureContextTest, LabelOutputAndSummary) {
  EXPECT_EQ(
      context_of({number("y", "s", "1"), text("x_exact", "1/3"), text("form_text", "a"), text("kind", "b")})
          .label_output,
      "kind");
  // Entries are joined by a semicolon and two spaces; a value without a unit ends at its digits.
  EXPECT_EQ(context_of({number("y", "s", "2.5"), number("z", "", "3")}).summary, "y = 2.5 s;  z = 3");
  // Where the line is short, a number takes its shortest text as precise as the answer's four
  // digits ("1234567", not "1.235e+06"), and a list its first entries.
  const std::string long_symbol(28, 'q');
  EXPECT_EQ(context_of({number("y", "", "1"), number(long_symbol, "", "1234567")}).summary,
            "y = 1;  " + long_symbol + " = 1234567");
  const std::string long_unit(31, 'u');
  // An entry that finds no room is dropped whole, together with its separator.
  EXPECT_EQ(context_of({number("y", long_unit, "1"), number("z", "", "1")}).summary, "y = 1 " + long_unit);
  const AnswerValue matrix{"P", "", "", json::Value::array({json::Value::array({json::Value::number("1")})})};
  // The nested array adds nothing, not even a separator, and a boolean reads as yes.
  EXPECT_EQ(context_of({matrix, {"ok", "", "", json::Value::boolean(true)}}).summary, "ok = yes");
}

TEST(FigureContextTest, InputsSentence) {
  // The text is 33 characters long with its trailing spaces and keeps 25 letters before the dots.
  // An array shows as (list) even when empty.
  const core::RequestInputs inputs = {{"x", core::InputValue::text(std::string(30, 'a') + "   ")},
                                      {"v", core::InputValue::array({})},
                                      {"n", core::InputValue::integer(3)}};
  EXPECT_EQ(fig_inputs_sentence(inputs),
            " Your inputs: x = " + std::string(25, 'a') + "..., v = (list), n = 3.");
  // With no inputs the sentence is empty, without the leading space that otherwise sets it off
  // from the caption before it.
  EXPECT_EQ(fig_inputs_sentence({}), "");
  // A list is cut after a whole entry, never inside a number.
  EXPECT_EQ(
      fig_inputs_sentence({{"coefficients", core::InputValue::text("1, 0.9042169856929884, 0.25, 0.001")}}),
      " Your inputs: coefficients = 1, 0.9042169856929884, ....");
  // Rows are kept whole too: the first 25 characters end right at the second semicolon, yet only
  // the first row stays. The fourth dot is the sentence's own full stop.
  EXPECT_EQ(fig_inputs_sentence({{"A", core::InputValue::text("0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0")}}),
            " Your inputs: A = 0 1 0 0 0 0; ....");
  // Character 25 falls inside "words", so the cut moves back to the end of "many".
  EXPECT_EQ(fig_inputs_sentence({{"s", core::InputValue::text("a short text of many words to cut")}}),
            " Your inputs: s = a short text of many....");
}

InputDescription described(std::string symbol, std::string type) {
  InputDescription d;
  d.symbol = std::move(symbol);
  d.meaning = "";
  d.type = std::move(type);
  return d;
}

TEST(FigureCandidates, IntegersTextsAndTheCap) {
  FigureContext context;
  context.descriptions = {described("n", "integer"), described("s", "text")};
  // A fraction or a trailing unit rules the input out. 2e16 is whole but refused as well; it lies
  // above 2^53, about 9.007e15, past which a double cannot hold every integer.
  const std::pair<const char*, bool> integers[] = {
      {"12", true}, {"3.5", false}, {"4 s", false}, {"2e16", false}};
  for (const auto& [written, taken] : integers) {
    context.inputs = {{"n", core::InputValue::text(written)}};
    const std::vector<SweepCandidate> candidates = fig_make_candidates(context);
    // The size is asserted before the first candidate is read, since the refused forms give an
    // empty list.
    ASSERT_EQ(candidates.size(), taken ? 1u : 0u) << written;
    if (taken) {
      EXPECT_TRUE(candidates[0].integer);
    }
  }
  // One text can give several candidates, in reading order: a1b22c333 gives 1 and 22 but not 333.
  // Neither the decimal 1.5 nor the seven-digit run gives one.
  const std::pair<const char*, std::vector<double>> texts[] = {
      {"order 2 filter at 1.5 kHz", {2}}, {"1234567", {}}, {"a1b22c333", {1, 22}}};
  for (const auto& [written, numbers] : texts) {
    context.inputs = {{"s", core::InputValue::text(written)}};
    std::vector<double> found;
    for (const SweepCandidate& c : fig_make_candidates(context)) found.push_back(c.value);
    EXPECT_EQ(found, numbers) << written;
  }
  context.inputs = {{"s", core::InputValue::text("order 2 filter at 1.5 kHz")}};
  // The label quotes the text cut at a word: this one has 25 characters and loses its last word.
  EXPECT_EQ(fig_make_candidates(context)[0].label, "the number 2 in s (order 2 filter at 1.5...)");

  context.descriptions.clear();
  context.inputs.clear();
  for (int i = 0; i < 12; ++i) {
    const std::string name = "x" + std::to_string(i);
    context.descriptions.push_back(described(name, "number"));
    context.inputs.emplace_back(name, core::InputValue::text("1"));
  }
  // A thirteenth input, the only one without a description.
  context.inputs.emplace_back("unknown", core::InputValue::text("1"));
  const std::vector<SweepCandidate> capped = fig_make_candidates(context);
  // The list stops at ten, and its last entry is x9, the tenth input written; asserting the size
  // first keeps back() off an empty list.
  ASSERT_EQ(capped.size(), 10u);
  EXPECT_EQ(capped.back().name, "x9");
}

TEST(FigureGridSweep, PickEvenly) {
  EXPECT_EQ(fig_pick_evenly({1, 2, 3}, 5), (std::vector<double>{1, 2, 3}));
  // Both ends are kept: four picks from ten values leave three equal strides over indices 0 to 9,
  // so every third value is taken. With fewer values than picks, as above, the list comes back
  // unchanged.
  EXPECT_EQ(fig_pick_evenly({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4), (std::vector<double>{0, 3, 6, 9}));
}

}  // namespace
}  // namespace ob::figures
