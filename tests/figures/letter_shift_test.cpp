// The letter-shift figure: the bars of how far each letter of a text input moved along the
// alphabet to give the answer text, read from the answer alone.

#include "figures/drawers/letter_shift.h"

#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "figures/sampling/figure_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

constexpr std::string_view kCategory = R"(y="298" text-anchor="middle">)";
// The opening of a bar's value text. The closing quote and space make it match the class obp-bt
// exactly, not a longer class name.
constexpr std::string_view kValueLabel = R"(<text class="obp-bt" )";

AnswerValue text_value(std::string symbol, std::string text) {
  return {std::move(symbol), "", "", json::Value::string(std::move(text))};
}

// Calls the drawer directly with ready-made inputs and answers, so no procedure has to run. An
// empty result means that no figure is drawn.
std::optional<FigureDraft> shift_of(core::RequestInputs inputs, AnswerValues values) {
  return fig_draw_letter_shift(fig_make_context(test::fixture_pack(), "fig_cipher", std::nullopt,
                                                std::move(values), std::move(inputs)));
}

// Collects the values written on the bars, in the order they stand in the body. From each match it
// skips to the end of the tag and takes the text up to the next one.
std::vector<std::string> value_labels(const std::string& body) {
  std::vector<std::string> labels;
  for (std::size_t at = body.find(kValueLabel); at != std::string::npos;
       at = body.find(kValueLabel, at + 1)) {
    const std::size_t start = body.find('>', at) + 1;
    labels.push_back(body.substr(start, body.find('<', start) - start));
  }
  return labels;
}

// Builds n letters running through the alphabet and wrapping after z: letters(3, 'y') is "yza".
// The first letter must be a small one. Two texts of equal length starting at a and c differ by 2
// at each position.
std::string letters(std::size_t n, char first) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + (first - 'a' + i) % 26);
  return text;
}

TEST(LetterShift, PairsShiftsAndCaption) {
  struct Case {
    std::string plain;
    std::string cipher;
    std::vector<std::string> labels;
    std::vector<std::string> shifts;
  };
  // Only letters are paired, so punctuation and spaces may differ between the texts. Shifts count
  // forwards and wrap: Z to A is 1, o to b is 1 - 14 + 26 = 13, and a to z is 25. Case stays in
  // the label but not in the shift, so A to a is 0.
  const std::vector<Case> cases = {
      {"abc", "def", {"ad", "be", "cf"}, {"3", "3", "3"}},
      {"Zoo!", "Abb", {"ZA", "ob", "ob"}, {"1", "13", "13"}},
      {"a b-c", "z, y; x", {"az", "by", "cx"}, {"25", "23", "21"}},
      {"AB", "ab", {"Aa", "Bb"}, {"0", "0"}},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> draft =
        shift_of({{"plain", core::InputValue::text(c.plain)}}, {text_value("cipher", c.cipher)});
    ASSERT_TRUE(draft) << c.plain;
    EXPECT_EQ(draft->title, "How far each letter of plain moves");
    EXPECT_EQ(draft->caption,
              "For each letter of plain and the same position of cipher: how many places along the alphabet "
              "(A to Z, "
              "wrapping round) it moved.");
    EXPECT_EQ(test::svg_texts_after(draft->body, kCategory), c.labels) << c.plain;
    EXPECT_EQ(value_labels(draft->body), c.shifts) << c.plain;
    EXPECT_NE(draft->body.find(">Letter (in, out)<"), std::string::npos);
    EXPECT_NE(draft->body.find(">Shift in the alphabet<"), std::string::npos);
  }
}

TEST(LetterShift, LengthLimits) {
  struct Case {
    std::size_t letters;
    bool drawn;
    std::size_t bars;
  };
  // Both sides of each limit: a figure needs 2 to 400 letters, and at most the first 40 become
  // bars.
  for (const Case& c : std::vector<Case>{
           {1, false, 0}, {2, true, 2}, {40, true, 40}, {60, true, 40}, {400, true, 40}, {401, false, 0}}) {
    const std::optional<FigureDraft> draft =
        shift_of({{"plain", core::InputValue::text(letters(c.letters, 'a'))}},
                 {text_value("cipher", letters(c.letters, 'c'))});
    ASSERT_EQ(draft.has_value(), c.drawn) << c.letters;
    if (!draft) continue;
    EXPECT_EQ(test::bar_classes(draft->body).size(), c.bars) << c.letters;
    // At exactly 40 letters nothing is cut, so the caption gains its note only from 41 on.
    EXPECT_EQ(draft->caption.ends_with("it moved (first 40 letters)."), c.letters > 40) << draft->caption;
  }
}

TEST(LetterShift, WhichInputAndWhichAnswer) {
  using core::InputValue;
  struct Case {
    std::string name;
    core::RequestInputs inputs;
    AnswerValues values;
    std::optional<std::string> caption_part;  // nothing: no figure
  };
  // Inputs are tried in turn, and for each the answers are searched for a text with as many
  // letters. In the first case "shifted" has seven letters and n is a number, so "b-c-d", with
  // three, is paired with abc. An input holding no value stops the search, even though the key
  // after it would have matched.
  const std::vector<Case> cases = {
      {"a later answer text of the same length",
       {{"plain", InputValue::text("abc")}},
       {text_value("note", "shifted"), {"n", "", "", test::number_json(3)}, text_value("cipher", "b-c-d")},
       "same position of cipher:"},
      {"a text without letters of the same count",
       {{"plain", InputValue::text("abc")}},
       {text_value("note", "ab")},
       std::nullopt},
      {"an undeclared and a non-text input passed over",
       {{"other", InputValue::text("xy")},
        {"rounds", InputValue::integer(12)},
        {"key", InputValue::text("KEY")}},
       {text_value("cipher", "LFZ")},
       "each letter of key and"},
      {"the next text input tried when the first finds no answer",
       {{"plain", InputValue::text("abcd")}, {"key", InputValue::text("xyz")}},
       {text_value("cipher", "abc")},
       "each letter of key and"},
      {"a text input without a text ends the search",
       {{"plain", InputValue()}, {"key", InputValue::text("xyz")}},
       {text_value("cipher", "abc")},
       std::nullopt},
      {"no inputs", {}, {text_value("cipher", "abc")}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> draft = shift_of(c.inputs, c.values);
    // Once this holds, a draft implies a caption part, so the dereference below is valid.
    ASSERT_EQ(draft.has_value(), c.caption_part.has_value()) << c.name;
    if (draft) {
      EXPECT_NE(draft->caption.find(*c.caption_part), std::string::npos) << c.name << ": " << draft->caption;
    }
  }
}

TEST(LetterShift, DrawnForAnAnswerAndWellFormed) {
  ScopedFigureClock clock{[] { return std::uint64_t{5'000'000}; }};
  test::fixture() = {};
  // A Caesar shift by 3 whose answer text carries a control character, which must not reach the SVG.
  test::fixture().body = [](std::string_view, const core::ProcedureArgs& args) -> core::ProcedureOutcome {
    std::string cipher;
    for (const char c : test::text_arg(args, "plain")) {
      // The remainder wraps the end of the alphabet: x is 23, and 23 + 3 = 26 gives a. Other
      // characters pass through unchanged.
      cipher += c >= 'a' && c <= 'z' ? static_cast<char>('a' + (c - 'a' + 3) % 26) : c;
    }
    // The note has twelve letters against three in the input, so it is passed over for the cipher.
    // The control character is not a letter and leaves the cipher's count at three.
    return test::done({{"note", json::Value::string("shift by three\x01")},
                       {"cipher", json::Value::string(cipher + "\x01")}});
  };
  // The input carries <, & and >, which would break the markup if any figure wrote them unescaped.
  const FigureList figures =
      test::figures_after_solve(R"({"key": "fig_cipher", "inputs": {"plain": "xyz <&>"}, "target": null})");
  const auto shift = std::find_if(figures.begin(), figures.end(), [](const FigureRecord& f) {
    return f.title == "How far each letter of plain moves";
  });
  // Stops the test before shift is dereferenced if the figure was not drawn.
  ASSERT_NE(shift, figures.end());
  // The figures are made without a single re-solve.
  EXPECT_EQ(test::fixture().calls, 0u);
  // Every figure of the answer is checked, not just the letter shift, since others may also show
  // the input or the note.
  for (const FigureRecord& figure : figures) {
    EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
    EXPECT_FALSE(test::has_xml_forbidden_char(figure.svg)) << figure.svg;
  }
  EXPECT_EQ(test::svg_texts_after(shift->svg, kCategory), (std::vector<std::string>{"xa", "yb", "zc"}));
}

}  // namespace
}  // namespace ob::figures
