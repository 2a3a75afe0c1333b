// Genotype figures over the synthetic pack: parents written as letter pairs, one bar per genotype
// of each gene of the last parent and a 3 x 3 grid over the first genes, each a re-solve.

#include "figures/drawers/genotype_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "figure_fixture.h"
#include "figures/sampling/figure_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace genotype_figures_test {

// Every reading is the same instant, so the time between two readings is zero and no result here
// depends on how fast the machine runs.
std::uint64_t frozen_clock() {
  return 5'000'000;
}

// The tail of the opening tag of a label under a bar, up to its closing bracket, so the text that
// follows is the label itself. It ties the tests to the drawn position: moving the labels off
// y=298 leaves the label lists empty.
constexpr std::string_view kCategory = R"(y="298" text-anchor="middle">)";

// The share of capital letters over every parent: each genotype change moves it.
double dominant_share(const core::ProcedureArgs& args) {
  // Doubles keep the division from truncating. For AaBb x AaBb, 4 capitals of 8 characters give
  // 0.5. Every character counts towards the total, not only letters.
  double capitals = 0;
  double letters = 0;
  for (const char* name : {"P1", "P2", "P3"}) {
    if (!args.count(name)) continue;
    for (const char c : test::text_arg(args, name)) {
      letters += 1;
      capitals += (c >= 'A' && c <= 'Z') ? 1 : 0;
    }
  }
  return capitals / letters;
}

// Each test passes parents to figures_of, which solves the request through the body installed in
// SetUp and keeps the figures. The body logs the crosses it solves in solved_, so a test can check
// both what was drawn and which re-solves were made for it. TearDown then checks the markup of the
// kept figures.
class GenotypeFigures : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture is shared state, so it is reset before the new body goes in; the other way
    // round, the reset would wipe the body.
    test::fixture() = {};
    // The lambda captures this test object, so it may run only while the object lives. The next
    // SetUp replaces it.
    test::fixture().body = [this](std::string_view,
                                  const core::ProcedureArgs& args) -> core::ProcedureOutcome {
      std::vector<std::string> parents;
      for (const char* name : {"P1", "P2", "P3"}) {
        if (args.count(name)) parents.push_back(test::text_arg(args, name));
      }
      // The refusal comes before the insert, so solved_ holds only crosses that gave a value.
      if (only_users_ && parents != users_) return core::ProcedureRefused{"not this cross"};
      solved_.insert(parents);
      return test::done({{"share", test::number_json(dominant_share(args))}});
    };
  }
  // Checks the figures of the latest figures_of call, since each call overwrites figures_.
  void TearDown() override {
    for (const FigureRecord& figure : figures_) {
      EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
      EXPECT_FALSE(test::has_xml_forbidden_char(figure.svg));
    }
  }

  // Numbers the parents from P1 in list order, so {"Aa", "aa"} becomes "P1": "Aa", "P2": "aa".
  // Parents go into the JSON unescaped and must hold no quote or backslash; budget is raw JSON,
  // either a number or null. The returned reference is to figures_, which the next call replaces.
  const FigureList& figures_of(const std::vector<std::string>& parents, std::string_view budget = "null") {
    std::string inputs;
    for (std::size_t i = 0; i < parents.size(); ++i) {
      inputs +=
          (i ? ", " : "") + std::string(R"("P)") + std::to_string(i + 1) + R"(": ")" + parents[i] + "\"";
    }
    // Set before the solve because the body compares against users_ while it runs. Clearing
    // solved_ limits its counts to this request, the user's own solve included.
    users_ = parents;
    solved_.clear();
    figures_ = test::figures_after_solve(R"({"key": "fig_cross", "inputs": {)" + inputs +
                                         R"(}, "target": null, "budget": )" + std::string(budget) + "}");
    return figures_;
  }
  // Gives the first figure whose title contains the part, or nullptr. The pointer leads into
  // figures_ and must not be used after another figures_of call.
  const FigureRecord* titled(std::string_view part) const {
    const auto found = std::find_if(figures_.begin(), figures_.end(), [&](const FigureRecord& f) {
      return f.title.find(part) != std::string::npos;
    });
    return found == figures_.end() ? nullptr : &*found;
  }
  const FigureRecord* bars() const { return titled("for each genotype of each gene"); }
  const FigureRecord* grid() const { return titled("for every genotype of the first gene"); }

  FigureList figures_;
  ScopedFigureClock clock_{frozen_clock};
  // When true, the body refuses every cross except the one the user entered.
  bool only_users_ = false;
  std::vector<std::string> users_;
  // A multiset, so a cross solved twice shows as a count of 2.
  std::multiset<std::vector<std::string>> solved_;
};

TEST(GenotypeTexts, GenesGenotypesAndReplacements) {
  struct Case {
    std::string pair;
    std::array<std::string, 3> genotypes;
  };
  // The order is both capitals, mixed, both small. The mixed form is capital first unless the pair
  // was itself written small first, so aA stays aA while aa and AA give Aa.
  for (const Case& c : std::vector<Case>{{"Aa", {"AA", "Aa", "aa"}},
                                         {"aa", {"AA", "Aa", "aa"}},
                                         {"AA", {"AA", "Aa", "aa"}},
                                         {"aA", {"AA", "aA", "aa"}}}) {
    EXPECT_EQ(fig_gene_genotypes(c.pair), c.genotypes) << c.pair;
  }
  EXPECT_EQ(fig_genotype_with_gene({"Aa", "Bb"}, 1, "bb"), "Aabb");
  EXPECT_EQ(fig_genotype_with_gene({"Aa", "Bb"}, 0, "aA"), "aABb");
  EXPECT_EQ(fig_gene_letters({"Aa", "bB", "CC"}), "abc");
}

TEST_F(GenotypeFigures, TwoParentsGiveBarsOverEveryGeneAndTheFirstGeneGrid) {
  figures_of({"AaBb", "AaBb"});
  const FigureRecord* b = bars();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->title, "Dominant share for each genotype of each gene of P2");
  EXPECT_EQ(b->caption,
            "Each bar: dominant share with one gene of P2 changed to the genotype under it, every other gene "
            "and input "
            "as you entered them. Highlighted: your P2 = AaBb, which gives share = 0.5. Your inputs: P1 = "
            "AaBb, P2 = AaBb.");
  EXPECT_EQ(test::svg_texts_after(b->svg, kCategory),
            (std::vector<std::string>{"AA", "Aa", "aa", "BB", "Bb", "bb"}));
  // The bar at the user's own genotype has class obp-b, the others obp-b4. P2 = AaBb therefore
  // highlights the middle bar of each group of three.
  EXPECT_EQ(test::bar_classes(b->svg),
            (std::vector<std::string>{"obp-b4", "obp-b", "obp-b4", "obp-b4", "obp-b", "obp-b4"}));
  // AA and aa of either gene move one letter of eight.
  EXPECT_NE(b->svg.find(">0.625</text>"), std::string::npos);
  EXPECT_NE(b->svg.find(">0.375</text>"), std::string::npos);

  const FigureRecord* g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->title, "Dominant share for every genotype of the first gene of P1 and P2");
  EXPECT_EQ(g->caption,
            "Each cell: dominant share with the first gene of P1 (row) and of P2 (column) as labelled, every "
            "other gene "
            "and input as you entered them (your P1 = AaBb, P2 = AaBb; share = 0.5). Your inputs: P1 = AaBb, "
            "P2 = AaBb.");
  for (const char* label : {">P1 AA<", ">P1 Aa<", ">P1 aa<", ">P2 AA<", ">P2 Aa<", ">P2 aa<"}) {
    EXPECT_NE(g->svg.find(label), std::string::npos) << label;
  }
  // AA x AA makes every letter of the first gene capital: 6 of 8.
  EXPECT_NE(g->svg.find(">0.75</text>"), std::string::npos);
  // 2 solves per gene for the bars, 8 for the grid; the user's cross is solved once, before the figures.
  EXPECT_EQ(test::fixture().calls, 12u);
  EXPECT_EQ(solved_.count(users_), 1u);
}

TEST_F(GenotypeFigures, WhoQualifiesAsAParent) {
  struct Case {
    std::vector<std::string> parents;
    std::size_t figures;  // genotype figures drawn
  };
  const std::vector<Case> cases = {
      {{"AaBb", "AaCc"}, 0},              // different genes
      {{"AaB", "AaBb"}, 0},               // odd length
      {{"Ab", "Aa"}, 0},                  // a pair of two letters
      {{"AaBbCcDdEeFfGgHhIi", "Aa"}, 0},  // 18 letters
      {{"  Aa ", "aa"}, 2},               // trimmed
      {{"Aa", "aa", "AA"}, 2},
      {{"Aa", "Aa1"}, 0},  // one parent only
  };
  for (const Case& c : cases) {
    figures_of(c.parents);
    // Each comparison adds 0 or 1, so 2 means both figures and 0 neither; drawing just one of them
    // fails any row.
    EXPECT_EQ((bars() != nullptr) + (grid() != nullptr), static_cast<int>(c.figures))
        << c.parents[0] << " " << c.parents[1];
  }
}

TEST_F(GenotypeFigures, TheLastParentsBarsAndItsWrittenPairHighlighted) {
  figures_of({"Aa", "AA", "aA"});
  const FigureRecord* b = bars();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->title, "Dominant share for each genotype of each gene of P3");
  EXPECT_EQ(test::svg_texts_after(b->svg, kCategory), (std::vector<std::string>{"AA", "aA", "aa"}));
  EXPECT_EQ(test::bar_classes(b->svg), (std::vector<std::string>{"obp-b4", "obp-b", "obp-b4"}));
  // Only P3 varies for the bars. Its aA bar is the user's own cross, which leaves AA and aa to
  // solve.
  EXPECT_TRUE(solved_.count({"Aa", "AA", "AA"}));
  EXPECT_TRUE(solved_.count({"Aa", "AA", "aa"}));
  // The grid's rows are the first parent's genotypes, its columns the second's; P3 stays as written.
  const FigureRecord* g = grid();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(solved_.count({"aa", "aa", "aA"}));
  // Aa, AA and aA hold 1 + 2 + 1 capitals among 6 letters, shown as 0.6667.
  EXPECT_NE(g->caption.find("(your P1 = Aa, P2 = AA; share = 0.6667)"), std::string::npos) << g->caption;
}

TEST_F(GenotypeFigures, EachFigureWaitsForItsOwnBudget) {
  struct Case {
    std::vector<std::string> parents;
    std::string budget;
    bool bars;
    bool grid;
    std::uint64_t calls;
  };
  const std::string eight_genes = "AaBbCcDdEeFfGgHh";
  // Bars cost two solves per gene and the grid eight. A figure starts only if its whole cost fits
  // what is left, so a budget of 3 makes no calls at all, and 16 is used up by the bars of eight
  // genes.
  const std::vector<Case> cases = {
      {{"AaBb", "AaBb"}, "12", true, true, 12},
      {{"AaBb", "AaBb"}, "11", true, false, 4},  // 7 left after the bars
      {{"AaBb", "AaBb"}, "4", true, false, 4},
      {{"AaBb", "AaBb"}, "3", false, false, 0},
      {{eight_genes, eight_genes}, "10", false, true, 8},  // 16 bars' solves do not fit; the grid does
      {{eight_genes, eight_genes}, "16", true, false, 16},
  };
  for (const Case& c : cases) {
    figures_of(c.parents, c.budget);
    EXPECT_EQ(bars() != nullptr, c.bars) << c.parents[0] << " budget " << c.budget;
    EXPECT_EQ(grid() != nullptr, c.grid) << c.parents[0] << " budget " << c.budget;
    EXPECT_EQ(test::fixture().calls, c.calls) << c.parents[0] << " budget " << c.budget;
  }
}

TEST_F(GenotypeFigures, RefusedCrossesLeaveGapsAndTooFewValuesNoFigure) {
  // Must be set before figures_of, as the body reads it during the solve.
  only_users_ = true;
  figures_of({"AaBb", "AaBb"});
  // Only the user's own bar of each gene has a value: two bars, still drawn; one grid cell is not.
  const FigureRecord* b = bars();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(test::bar_classes(b->svg), (std::vector<std::string>{"obp-b", "obp-b"}));
  EXPECT_EQ(grid(), nullptr);
  // With a single gene only one bar has a value, too few for a figure, whereas the two genes above
  // gave two.
  figures_of({"Aa", "Aa"});
  EXPECT_EQ(bars(), nullptr);
  EXPECT_EQ(grid(), nullptr);
}

}  // namespace genotype_figures_test
}  // namespace ob::figures
