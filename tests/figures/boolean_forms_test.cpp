// Reading and rewriting the boolean forms of text inputs: assignment lists and formulas.

#include "figures/reading/boolean_forms.h"

#include <gtest/gtest.h>

namespace ob::figures {
namespace {

std::vector<std::string> item_names(const std::vector<AssignmentItem>& items) {
  std::vector<std::string> names;
  for (const AssignmentItem& item : items) names.push_back(item.name);
  return names;
}

TEST(AssignmentList, WhichTextsAreLists) {
  struct Case {
    std::string text;
    std::vector<std::string> names;  // empty: no list
  };
  // Separators may be mixed, repeated or stand at either end, but a value must end before the next
  // name begins: "a=1b=0" is no list. A repeated name refuses the whole text, and so do seven
  // assignments. The last two rows bracket the length limit: 5 characters and 395 spaces make 400,
  // which is read, and one more space is refused.
  const std::vector<Case> cases = {
      {"a=1, b=0", {"a", "b"}},
      {"a=1 b=0", {"a", "b"}},
      {"a: true; b: false", {"a", "b"}},
      {" ;, x\t=\tT ,", {"x"}},
      {"_k = F", {"_k"}},
      {"a=1b=0", {}},
      {"a = yes", {}},
      {"a = 1.", {}},
      {"a = 1, a = 0", {}},
      {"a=1,b=1,c=1,d=1,e=1,f=1,g=1", {}},
      {"", {}},
      {" , ", {}},
      {"1a = 1", {}},
      {"a 1", {}},
      {"a =", {}},
      {"a = _1", {}},
      {"a = 1" + std::string(395, ' '), {"a"}},
      {"a = 1" + std::string(396, ' '), {}},
  };
  for (const Case& c : cases) {
    const auto items = fig_assignment_list(c.text);
    EXPECT_EQ(items ? item_names(*items) : std::vector<std::string>{}, c.names) << "'" << c.text << "'";
  }
}

TEST(AssignmentList, IndexAndRewriting) {
  struct Case {
    std::string text;
    std::size_t index;
    std::size_t new_index;
    std::string written;
  };
  // The first item is the highest bit, so a=1, b=0 is binary 10, index 2. Rewriting follows the
  // spelling of the old value: for 6, binary 110, FALSE becomes TRUE, f becomes t and the
  // mixed-case tRuE becomes lower-case false.
  const std::vector<Case> cases = {
      {"a=1, b=0", 2, 1, "a=0, b=1"},
      {"A = True; b = 1", 3, 0, "A = False; b = 0"},
      {"X: T", 1, 0, "X: F"},
      {"x = 1", 1, 0, "x = 0"},
      {"p=FALSE q=f r=tRuE", 1, 6, "p=TRUE q=t r=false"},
  };
  for (const Case& c : cases) {
    const auto items = fig_assignment_list(c.text);
    ASSERT_TRUE(items) << c.text;
    EXPECT_EQ(fig_assignment_index(c.text, *items), c.index) << c.text;
    EXPECT_EQ(fig_rewrite_assignment_values(c.text, *items, fig_assignment_bits(c.new_index, items->size())),
              c.written);
  }
}

TEST(Formula, WhichTextsAreFormulas) {
  struct Case {
    std::string text;
    std::vector<std::string> variables;  // empty: no formula
  };
  // Variables come back in byte order, not in order of appearance: t | f gives f, t, and B stands
  // before a. Here t and f are names, while 1 and true are constants. Parentheses need not
  // balance, but an operator and a variable are both required, so neither a nor 1 & 0 is a
  // formula.
  const std::vector<Case> cases = {
      {"x -> y", {"x", "y"}},
      {"a => b <-> c <=> d", {"a", "b", "c", "d"}},
      {"not a", {"a"}},
      {"A AND b", {"A", "b"}},
      {"B & a", {"B", "a"}},
      {"\xC2\xAC"
       "p \xE2\x88\xA8 q",
       {"p", "q"}},
      {"(t | f)\xE3\x80\x80", {"f", "t"}},
      {"a & 1 | true", {"a"}},
      {"((a ^ b", {"a", "b"}},
      {"x - y", {}},
      {"x <= y", {}},
      {"a and 2", {}},
      {"a & 10", {}},
      {"a & 0.5", {}},
      {"a & 1a", {}},
      {"a", {}},
      {"1 & 0", {}},
      {"a & b & c & d & e & f & g", {}},
      {"a & \x01", {}},
      {"a & \xC3\xA9", {}},
  };
  for (const Case& c : cases) {
    const auto reading = fig_formula_variables(c.text);
    EXPECT_EQ(reading ? reading->variables : std::vector<std::string>{}, c.variables) << "'" << c.text << "'";
  }
}

TEST(Formula, OccurrencesAndSubstitution) {
  // Occurrences follow the text and list a repeated variable again, since substitution has to
  // replace each place it stands.
  const auto repeated = fig_formula_variables("b AND a OR b");
  ASSERT_TRUE(repeated);
  std::vector<std::string> names;
  for (const VariableOccurrence& occurrence : repeated->occurrences) names.push_back(occurrence.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "b"}));

  const std::string text = "(a and not b)";
  const auto reading = fig_formula_variables(text);
  ASSERT_TRUE(reading);
  // Bit i belongs to variable i: a is 1 and b is 0.
  const Bits bits = {1, 0};
  EXPECT_EQ(fig_substitute_variables(text, reading->occurrences, reading->variables, bits, "1", "0"),
            "(1 and not 0)");
  EXPECT_EQ(fig_substitute_variables(text, reading->occurrences, reading->variables, bits, "true", "false"),
            "(true and not false)");
  // A name outside the variables reads as 0.
  EXPECT_EQ(fig_variable_bit(reading->variables, bits, "z"), 0);
}

TEST(Assignment, BitsAndPairs) {
  EXPECT_EQ(fig_assignment_bits(5, 3), (Bits{1, 0, 1}));
  EXPECT_EQ(fig_assignment_pairs({"a", "b", "c"}, {1, 0, 1}),
            (std::vector<std::string>{"a = 1", "b = 0", "c = 1"}));
  // Pairs stop where the bits run out, so b gets none.
  EXPECT_EQ(fig_assignment_pairs({"a", "b"}, {1}), (std::vector<std::string>{"a = 1"}));
}

}  // namespace
}  // namespace ob::figures
