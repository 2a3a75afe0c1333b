// Prefix figures over the synthetic pack: a word's score for its growing prefixes, and a grid over
// the prefixes of two words; each prefix other than the full input is one re-solve.

#include "figures/drawers/prefix_figures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "figure_fixture.h"
#include "figures/sampling/figure_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace prefix_figures_test {

// Solves requests against a scripted capability whose score is the letter sum of its words, then
// checks the titles, captions, SVG text and number of re-solves of the figures that result. The
// fixture installs the scoring body, a test keeps the returned figures in figures_ and picks one
// by title, and tear-down checks the kept figures as XML. The body reads shortest_ and constant_
// at each call, so a test sets them before it solves. This clock stands still, so elapsed time
// cannot change how many prefixes are solved and the call counts can be exact.
std::uint64_t frozen_clock() {
  return 5'000'000;
}

// The sum of the letters' places in the alphabet: every letter typed adds to it.
double letter_sum(const std::string& word) {
  double sum = 0;
  for (const char c : word) {
    // Capitals, spaces and the bytes of non-ASCII letters add nothing. "control" gives 3 + 15 + 14
    // + 20 + 18 + 15 + 12 = 97, the score the captions quote.
    if (c >= 'a' && c <= 'z') sum += c - 'a' + 1;
  }
  return sum;
}

// The budget is spliced in without quotes, so "null" becomes a JSON null and "3" a number. The
// word is quoted but not escaped: one holding a quote or a backslash would break the request.
std::string word_request(std::string_view word, std::string_view budget = "null") {
  return R"({"key": "fig_word", "inputs": {"word": ")" + std::string(word) +
         R"("}, "target": null, "budget": )" + std::string(budget) + "}";
}

std::string words_request(std::string_view first, std::string_view second, std::string_view budget = "null",
                          std::string_view third = "") {
  std::string inputs =
      R"("first": ")" + std::string(first) + R"(", "second": ")" + std::string(second) + "\"";
  // An empty third word is left out of the request altogether, not sent as an empty text.
  if (!third.empty()) inputs += R"(, "third": ")" + std::string(third) + "\"";
  return R"({"key": "fig_words", "inputs": {)" + inputs + R"(}, "target": null, "budget": )" +
         std::string(budget) + "}";
}

std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  // The search resumes one character after each match, so overlapping matches count too.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class PrefixFigures : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture object outlives a single test, so it is reset first; resetting it after the body
    // is assigned would wipe the body.
    test::fixture() = {};
    test::fixture().body = [this](std::string_view,
                                  const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      double score = 0;
      // One body serves both capabilities: names the request lacks are skipped and the scores of
      // those present are added up.
      for (const char* name : {"word", "first", "second", "third"}) {
        if (!args.count(name)) continue;
        const std::string& word = test::text_arg(args, name);
        // A single word below shortest_ bytes refuses the whole solve, which is how the tests make
        // gaps in a plot or a grid.
        if (word.size() < shortest_) return core::ProcedureRefused{"too short"};
        score += letter_sum(word);
      }
      return test::done({{"score", test::number_json(constant_ ? 1.0 : score)}});
    };
  }
  // Looks at what figures_ holds at the end, so in a test that loops over cases these are the
  // figures of the last case.
  void TearDown() override {
    for (const FigureRecord& figure : figures_) {
      EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
      EXPECT_FALSE(test::has_xml_forbidden_char(figure.svg));
    }
  }
  // Gives the first figure whose title contains the part, or null. The pointer goes into figures_
  // and is void once figures_ is assigned again.
  const FigureRecord* titled(std::string_view part) {
    const auto found = std::find_if(figures_.begin(), figures_.end(), [&](const FigureRecord& f) {
      return f.title.find(part) != std::string::npos;
    });
    return found == figures_.end() ? nullptr : &*found;
  }

  FigureList figures_;
  ScopedFigureClock clock_{frozen_clock};
  // At 0 no word is refused, since no size is below it.
  std::size_t shortest_ = 0;
  bool constant_ = false;
};

TEST(PrefixLengths, SpreadEvenlyFromOneToTheLength) {
  struct Case {
    std::size_t length;
    std::size_t n;
    std::vector<std::size_t> lengths;
  };
  // Both ends are kept and the rest spaced evenly: length 10 with n = 4 steps by 9 / 3 = 3, giving
  // 1, 4, 7, 10. An n above the length yields each length once, and an n of 0 or 1 leaves just the
  // full length.
  const std::vector<Case> cases = {
      {5, 3, {1, 3, 5}}, {10, 4, {1, 4, 7, 10}}, {5, 9, {1, 2, 3, 4, 5}}, {8, 1, {8}},
      {8, 0, {8}},       {10, 2, {1, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fig_prefix_lengths(c.length, c.n), c.lengths) << c.length << " " << c.n;
  // Characters, not bytes: the u with diaeresis stays whole.
  EXPECT_EQ(fig_prefix_labels({2, 6, 9}, "Zürichsee"), (std::vector<std::string>{"Zü", "Zürich", "..hsee"}));
}

TEST(PrefixWords, LettersAndSpacesOnlyFromThreeCharacters) {
  struct Case {
    std::string text;
    bool word;
  };
  // The pairs 400/401 and "abc"/"ab" pin the two ends of the accepted length. A space passes,
  // while a digit, a hyphen or a tab rules the text out.
  const std::vector<Case> cases = {
      {"ab", false},
      {"a2c", false},
      {"x-ray", false},
      {"New York", true},
      {"Zürich", true},
      {"abc", true},
      {std::string(400, 'a'), true},
      {std::string(401, 'a'), false},
      {"tab\tstop", false},
  };
  for (const Case& c : cases) {
    const core::RequestInputs inputs = {{"first", core::InputValue::text(c.text)},
                                        {"fourth", core::InputValue::text("abc")}};
    const FigureContext context = fig_make_context(test::fixture_pack(), "fig_words", std::nullopt,
                                                   {{"score", "s", "", test::number_json(1)}}, inputs);
    // "fourth" is declared nowhere and never a word.
    const auto words = fig_letter_inputs(context);
    EXPECT_EQ(words.size(), c.word ? 1u : 0u) << c.text;
  }
}

TEST_F(PrefixFigures, OneWordGivesItsGrowingPrefixes) {
  figures_ = test::figures_after_solve(word_request("control"));
  const FigureRecord* plot = titled("for growing prefixes");
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->title, "Typing time for growing prefixes of word");
  EXPECT_EQ(
      plot->caption,
      "Typing time for the first 1, 2, ... letters of word; the last point is your full input (score = 97). "
      "Your inputs: word = control.");
  // Seven lengths need six re-solves, because the full word's score is already known from the
  // user's own answer.
  EXPECT_EQ(test::fixture().calls, 6u);
  EXPECT_EQ(occurrences(plot->svg, R"(class="obp-d")"), 7u);
  EXPECT_NE(plot->svg.find(">Length of the prefix of word<"), std::string::npos);
  EXPECT_NE(plot->svg.find(">your full input<"), std::string::npos);
}

TEST_F(PrefixFigures, TheMarkSitsAtTheFullLength) {
  // x runs from 1 to 10 widened by 6 % each side: 0.46 to 10.54, so x = 10 is at pixel 482.1.
  figures_ = test::figures_after_solve(word_request("controller"));
  const FigureRecord* plot = titled("for growing prefixes");
  ASSERT_NE(plot, nullptr);
  EXPECT_NE(plot->svg.find(R"(<circle class="obp-m" cx="482.1")"), std::string::npos) << plot->svg;
}

TEST_F(PrefixFigures, PlotGates) {
  struct Case {
    std::string word;
    std::string budget;
    std::size_t shortest;
    bool constant;
    bool drawn;
    std::uint64_t calls;
  };
  const std::string sixty(60, 'b');
  // A plot needs at least three points, and values that are not all the same. Refused prefixes
  // still cost a call: "abcd" with shortest_ 3 loses lengths 1 and 2, yet makes its 3 calls and is
  // left with lengths 3 and 4.
  const std::vector<Case> cases = {
      {"controller", "2", 0, false, false, 1},  // lengths 1 and 10: two points
      {"controller", "3", 0, false, true, 2},   // lengths 1, 5 and 10
      {"control", "null", 0, true, false, 6},   // the same value for every prefix
      {"control", "null", 3, false, true, 6},   // two gaps, five points
      {"abcd", "null", 3, false, false, 3},     // two gaps, two points
      {sixty, "null", 0, false, true, 39},      // 40 lengths at most
  };
  // The call count is compared for each case on its own, not as a running total.
  for (const Case& c : cases) {
    shortest_ = c.shortest;
    constant_ = c.constant;
    figures_ = test::figures_after_solve(word_request(c.word, c.budget));
    EXPECT_EQ(titled("for growing prefixes") != nullptr, c.drawn) << c.word << " budget " << c.budget;
    EXPECT_EQ(test::fixture().calls, c.calls) << c.word << " budget " << c.budget;
  }
}

TEST_F(PrefixFigures, TwoWordsGiveTheGridOfTheirPrefixes) {
  figures_ = test::figures_after_solve(words_request("control", "systems", "9"));
  const FigureRecord* grid = titled("for the prefixes of");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->title, "Typing time for the prefixes of first and second");
  EXPECT_EQ(
      grid->caption,
      "Each cell: typing time for the first letters of first (row, its last letters shown) and of second "
      "(column); the bottom-right cell is your full input. Your inputs: first = control, second = systems.");
  // Three lengths a side make 9 cells; the bottom-right one reuses the user's answer, which leaves
  // 8 calls and just fits the budget of 9.
  EXPECT_EQ(test::fixture().calls, 8u);
  // Lengths 1, 4 and 7 of each word, labelled by their last characters.
  for (const char* label : {">c<", ">cont<", ">..trol<", ">s<", ">syst<", ">..tems<"}) {
    // The angle brackets tie the match to a whole text element, so ">cont<" cannot be satisfied by
    // a longer label such as "control".
    EXPECT_NE(grid->svg.find(label), std::string::npos) << label;
  }
  // The bottom-right cell is the user's own answer: 97 + 120.
  EXPECT_NE(grid->svg.find(">217<"), std::string::npos);
}

TEST_F(PrefixFigures, GridGates) {
  struct Case {
    std::string budget;
    std::size_t shortest;
    std::string third;
    bool drawn;
    std::uint64_t calls;
  };
  // The budget bounds the whole grid, so its side is at most the square root: 9 allows 3 x 3,
  // while 8 allows only 2 x 2 and is given up before any solve. With "null" the 4 x 4 cells cost
  // 16 - 1 = 15 calls, also when refusals then leave too few cells to draw.
  const std::vector<Case> cases = {
      {"9", 0, "", true, 8},        {"8", 0, "", false, 0},  // a side of 2 only
      {"null", 0, "", true, 15},                             // 4 letters each: 4 x 4 cells
      {"null", 0, "abc", true, 15},                          // a third word is ignored
      {"null", 3, "", true, 15},                             // lengths 3 and 4 of each: four cells
      {"null", 4, "", false, 15},                            // only the user's own cell
  };
  for (const Case& c : cases) {
    shortest_ = c.shortest;
    figures_ = test::figures_after_solve(words_request("abcd", "wxyz", c.budget, c.third));
    const FigureRecord* grid = titled("for the prefixes of");
    EXPECT_EQ(grid != nullptr, c.drawn) << c.budget << " " << c.shortest;
    // EXPECT_EQ does not stop the test, so a missing grid must not be dereferenced here.
    if (grid) {
      EXPECT_EQ(grid->title, "Typing time for the prefixes of first and second");
    }
    EXPECT_EQ(test::fixture().calls, c.calls) << c.budget << " " << c.shortest;
  }
}

}  // namespace prefix_figures_test
}  // namespace ob::figures
