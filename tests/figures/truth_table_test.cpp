// Truth tables and Karnaugh maps end to end over the synthetic pack: a parity over an assignment
// list and the truth of boolean formulas, each assignment one re-solve.

#include "figures/drawers/truth_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

// The same instant on each call, so a time span measured with this clock is zero and the results
// do not depend on the speed of the machine.
std::uint64_t frozen_clock() {
  return 5'000'000;
}

const std::string& text_arg(const core::ProcedureArgs& args, const std::string& name) {
  return std::get<std::string>(args.at(name));
}

// The parity of the true values of an assignment list, read plainly: items split at ",".
bool odd_parity(const std::string& list) {
  bool odd = false;
  std::size_t at = 0;
  while ((at = list.find('=', at)) != std::string::npos) {
    // Only the first character after the blanks decides: in "a = 1, b = 0" the 1 flips the parity
    // and the 0 leaves it, so the list is odd.
    const char v = list[list.find_first_not_of(' ', at + 1)];
    odd ^= (v == '1' || v == 't' || v == 'T');
    ++at;
  }
  return odd;
}

// A small evaluator of formulas: 0/1/true/false, !, not, &, and, |, or, brackets; a variable
// reads as true, so that the user's own formula has an answer.
class ConstantFormula {
 public:
  explicit ConstantFormula(std::string text) : text_(std::move(text)) {}
  // Call it once per object, because the cursor is not reset. Text left over after a full formula,
  // as in "1 0", gives no value, just like a formula that cannot be read.
  std::optional<bool> value() {
    const bool v = disjunction();
    skip();
    if (failed_ || i_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  void skip() {
    while (i_ < text_.size() && text_[i_] == ' ') ++i_;
  }
  bool take(std::string_view word) {
    skip();
    // The blanks skipped before a word stay skipped when the word does not match. At the end of
    // the text the compare sees an empty rest, which equals no word.
    if (text_.compare(i_, word.size(), word) != 0) return false;
    i_ += word.size();
    return true;
  }
  // The loosest binding level, so "1 | 0 & 0" reads as 1 | (0 & 0) and is true. The right operand
  // is called before v is looked at: with v first, a true v would short-circuit and leave the
  // operand unread in the text.
  bool disjunction() {
    bool v = conjunction();
    while (take("|") || take("or")) v = conjunction() || v;
    return v;
  }
  bool conjunction() {
    // The same order matters here: a false v must not stop the next operand from being read.
    bool v = unary();
    while (take("&") || take("and")) v = unary() && v;
    return v;
  }
  bool unary() {
    // Negation takes a single operand, so "!0 & 0" is (!0) & 0, which is false; "!!1" works by
    // recursion.
    if (take("!") || take("not")) return !unary();
    if (take("(")) {
      const bool v = disjunction();
      // A missing bracket is only noted; reading goes on and value() turns the result down at the
      // end.
      failed_ |= !take(")");
      return v;
    }
    // The constants are tried before the variables, otherwise "false" would be taken for a name
    // and read as true.
    if (take("1") || take("true")) return true;
    if (take("0") || take("false")) return false;
    skip();
    if (i_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[i_]))) {
      while (i_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[i_]))) ++i_;
      return true;
    }
    // The flag is never cleared, so the false returned here cannot pass for an answer.
    failed_ = true;
    return false;
  }
  std::string text_;
  std::size_t i_ = 0;
  bool failed_ = false;
};

// Each test sets the switches below, then calls figures_of. The solves that this causes come back
// to answer() through the shared fixture, which reads those switches to decide what to refuse or
// leave out.
class TruthTableFigure : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture object outlives a test, so its state is reset before the new body is installed.
    test::fixture() = {};
    test::fixture().body = [this](std::string_view key,
                                  const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      return answer(key, args);
    };
  }
  void TearDown() override {
    // Checks the figures of the last request only, since figures_of replaces the list each time.
    for (const FigureRecord& figure : figures_) EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
  }

  core::ProcedureOutcome answer(std::string_view key, const core::ProcedureArgs& args) {
    if (key == "fig_xor") {
      const std::string& bits = text_arg(args, "bits");
      // Refuses all lists but the user's own, compared as text, so that no other row gets a value.
      if (only_user_row_ && bits != user_list_) return core::ProcedureRefused{"not this one"};
      return test::done({{"y", json::Value::boolean(odd_parity(bits))}});
    }
    std::vector<std::optional<bool>> truths;
    for (const char* name : {"f", "g"}) {
      // An ignored formula has no influence on the answer, as if the procedure never read it.
      if (!args.count(name) || (ignored_ && *ignored_ == name)) continue;
      const std::string& text = text_arg(args, name);
      // Recorded before any refusal, so seen_ also holds the spellings that were turned down.
      seen_.push_back(text);
      if (digits_refused_ &&
          std::any_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; })) {
        return core::ProcedureRefused{"write true or false"};
      }
      truths.push_back(ConstantFormula(text).value());
    }
    // With no formula left the conjunction is empty and holds stays true.
    bool holds = true;
    for (const std::optional<bool>& truth : truths) {
      if (!truth) return core::ProcedureRefused{"not a constant formula"};
      holds = holds && *truth;
    }
    return test::done({{"holds", json::Value::boolean(holds)}});
  }

  const FigureList& figures_of(const std::string& request) {
    core::engine_solve_json(test::fixture_pack(), request);
    // Reset after the user's own solve, so that calls() counts only the solves made for the
    // figures.
    test::fixture().calls = 0;
    figures_ = test::parsed_figures(figure_entry(test::fixture_pack, request));
    return figures_;
  }
  // Points into figures_, so the next figures_of makes the result invalid.
  const FigureRecord* truth_table() const {
    const auto found = std::find_if(figures_.begin(), figures_.end(), [](const FigureRecord& f) {
      return f.title.rfind("Truth table", 0) == 0;
    });
    return found == figures_.end() ? nullptr : &*found;
  }
  std::uint64_t calls() const { return test::fixture().calls; }

  FigureList figures_;
  ScopedFigureClock clock_{frozen_clock};
  bool only_user_row_ = false;
  std::string user_list_;
  bool digits_refused_ = false;
  std::optional<std::string> ignored_;
  std::vector<std::string> seen_;
};

// The budget goes in without quotes, so "3" becomes a JSON number and "null" a JSON null.
std::string xor_request(std::string_view list, std::string_view budget = "null") {
  return R"({"key": "fig_xor", "inputs": {"bits": ")" + std::string(list) +
         R"("}, "target": null, "budget": )" + std::string(budget) + "}";
}

// The presence of g also selects the key: fig_holds takes one formula and fig_holds2 takes two.
std::string holds_request(std::string_view f, std::optional<std::string_view> g = std::nullopt) {
  std::string inputs = R"("f": ")" + std::string(f) + "\"";
  if (g) inputs += R"(, "g": ")" + std::string(*g) + "\"";
  return R"({"key": ")" + std::string(g ? "fig_holds2" : "fig_holds") + R"(", "inputs": {)" + inputs +
         R"(}, "target": null})";
}

std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(TruthTableFigure, AssignmentListTableRingsTheUsersRowAndSolvesTheOthers) {
  figures_of(xor_request("a = 1, b = 0"));
  const FigureRecord* table = truth_table();
  ASSERT_NE(table, nullptr);
  // Four rows but three solves: the row the user entered is not solved again.
  EXPECT_EQ(calls(), 3u);
  EXPECT_EQ(table->title, "Truth table: y for every value of a, b");
  // The parity is 1 where exactly one of a and b is 1, hence 2 of 4.
  EXPECT_EQ(
      table->caption,
      "Odd parity for each of the 4 assignments of 0 and 1 to a, b, each computed with that assignment as "
      "bits "
      "and your other inputs as entered; 2 of 4 give a nonzero value. Ringed row: your bits (a = 1, b = 0) "
      "gives y = 1. Your inputs: bits = a = 1, b = 0.");
  // Rows 0..3 at height 24 below a header; the ring sits on row 2 (a = 1, b = 0).
  EXPECT_NE(table->svg.find(R"(<rect class="obp-k" x="150.0" y="196.0" width="220.0" height="24.0"/>)"),
            std::string::npos)
      << table->svg;
}

TEST_F(TruthTableFigure, SizesOfTablesAndMaps) {
  struct Case {
    std::string list;
    std::string font;
    std::string cell;  // a cell's box width, or the empty text for a table
  };
  // Up to four items are drawn as a table; five and six become a map, whose cells get narrower and
  // whose font gets smaller as items are added.
  const std::vector<Case> cases = {
      {"a=1", R"(style="font-size:14px")", ""},
      {"a=1 b=1 c=0", R"(style="font-size:14px")", ""},
      {"a=1 b=1 c=0 d=0", R"(style="font-size:12.705882352941178px")", ""},
      {"a=1 b=1 c=0 d=0 e=1", R"(style="font-size:14px")", R"(width="45.5")"},
      {"a=1 b=1 c=0 d=0 e=1 f=0", R"(style="font-size:12px")", R"(width="28.0")"},
  };
  for (const Case& c : cases) {
    figures_of(xor_request(c.list));
    const FigureRecord* table = truth_table();
    ASSERT_NE(table, nullptr) << c.list;
    EXPECT_NE(table->svg.find(c.font), std::string::npos) << c.list;
    const bool map = !c.cell.empty();
    EXPECT_EQ(table->caption.find("(cells ordered as a Karnaugh map)") != std::string::npos, map) << c.list;
    EXPECT_EQ(table->caption.find("Ringed cell") != std::string::npos, map) << c.list;
    if (map) {
      EXPECT_NE(table->svg.find(c.cell), std::string::npos) << c.list;
    }
  }
}

// Only the item names are cut, so the title always names the output it tabulates.
TEST_F(TruthTableFigure, TitleCutsTheItemNamesOnly) {
  figures_of(xor_request("alpha=1 bravo=1 charlie=0 delta=0 echo=1 foxtrot=0"));
  const FigureRecord* map = truth_table();
  ASSERT_NE(map, nullptr);
  // The joined names have 43 characters; they are cut to 37 and three dots, 40 in all.
  EXPECT_EQ(map->title, "Truth table: y for every value of alpha, bravo, charlie, delta, echo, f...");
}

TEST_F(TruthTableFigure, KarnaughColumnsRunInGrayCode) {
  figures_of(xor_request("a=1 b=1 c=0 d=0 e=1 f=0"));
  const FigureRecord* map = truth_table();
  ASSERT_NE(map, nullptr);
  std::string codes;
  // The column codes are picked out by the height they share, and the three characters after the
  // mark are the code.
  const std::string mark = R"(y="68.0" text-anchor="middle">)";
  for (std::size_t at = map->svg.find(mark); at != std::string::npos; at = map->svg.find(mark, at + 1)) {
    codes += map->svg.substr(at + mark.size(), 3) + " ";
  }
  // Neighbouring columns differ in one bit, and so do the last and the first, 100 and 000.
  EXPECT_EQ(codes, "000 001 011 010 110 111 101 100 ");
  EXPECT_EQ(occurrences(map->svg, "class=\"obp-k\""), 1u);
}

TEST_F(TruthTableFigure, AssignmentGates) {
  struct Case {
    std::string list;
    std::string budget;
    bool only_user_row;
    bool drawn;
  };
  // Six items make 64 rows, of which 63 must be solved: a budget of 63 is just enough and 62 is
  // not.
  const std::vector<Case> cases = {
      {"a=1 b=0", "3", false, true},     // 3 solves for 4 rows
      {"a=1 b=0", "2", false, false},    // too few samples left
      {"a=1 b=0", "null", true, false},  // only the user's own row comes back
      {"a=1 b=0 c=1 d=0 e=1 f=1", "63", false, true},
      {"a=1 b=0 c=1 d=0 e=1 f=1", "62", false, false},
      {"a=1 b=0 c=1 d=0 e=1 f=1 g=0", "null", false, false},  // seven items: no list
  };
  for (const Case& c : cases) {
    // Set before figures_of, because answer() reads both members while the figures are drawn.
    only_user_row_ = c.only_user_row;
    user_list_ = c.list;
    figures_of(xor_request(c.list, c.budget));
    EXPECT_EQ(truth_table() != nullptr, c.drawn) << c.list << " budget " << c.budget;
  }
}

TEST_F(TruthTableFigure, TwoFormulasGiveAColumnEachAndTheAnswer) {
  // Both hold where a and b are true, since b alone satisfies the second formula; c is free, which
  // gives 2 of the 8 rows.
  figures_of(holds_request("a & b", "b | c"));
  const FigureRecord* table = truth_table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->title, "Truth table of f and g over a, b, c");
  EXPECT_EQ(
      table->caption,
      "Every assignment of true (1) and false (0) to a, b, c (8 rows), each computed with the variables of f "
      "and g replaced by those values. Columns f, g: each formula's value in that row; column holds (whether "
      "both hold): the answer for that row's values alone; 2 of 8 rows give true. Your inputs: f = a & b, g "
      "= b | c.");
  // The closing tag is part of the search, so the whole header has to match and not just its last
  // letter.
  for (const char* header : {">f</text>", ">g</text>", ">holds</text>"}) {
    EXPECT_NE(table->svg.find(header), std::string::npos) << header;
  }
}

TEST_F(TruthTableFigure, FormulaColumnsAndCaptions) {
  struct Case {
    std::string f;
    std::optional<std::string> g;
    std::optional<std::string> ignored;
    std::string caption_end;
  };
  // With f ignored the answer is true in all 4 rows, and its column goes. With g ignored only a &
  // b counts, but c is still tabulated, so 2 of 8 rows give true.
  const std::vector<Case> cases = {
      {"a & b", std::nullopt, std::nullopt,
       "Column f: the formula's value in that row; 1 of 4 rows make it true."},
      {"a & b", std::nullopt, "f",
       "replaced by those values. column holds (whether it holds): the answer for that row's values alone; 4 "
       "of 4 rows "
       "give true."},
      {"a & b", "b | c", "g",
       "Columns f: each formula's value in that row; column holds (whether both hold): the answer for that "
       "row's "
       "values alone; 2 of 8 rows give true."},
  };
  for (const Case& c : cases) {
    ignored_ = c.ignored;
    figures_of(holds_request(c.f, c.g));
    const FigureRecord* table = truth_table();
    ASSERT_NE(table, nullptr) << c.f;
    // Searched anywhere in the caption, because the user's inputs may follow it.
    EXPECT_NE(table->caption.find(c.caption_end), std::string::npos) << table->caption;
  }
}

TEST_F(TruthTableFigure, ConstantsFallBackToWords) {
  digits_refused_ = true;
  figures_of(holds_request("a | b"));
  ASSERT_NE(truth_table(), nullptr);
  // The request itself has no digits and passes. The row a = 1, b = 0 can only be solved after it
  // is written again in words.
  EXPECT_NE(std::find(seen_.begin(), seen_.end(), "true | false"), seen_.end());
}

}  // namespace
}  // namespace ob::figures
