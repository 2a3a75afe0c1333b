// Formula trees: the well-formedness check with each of its messages, the depth bound, and layout
// that stays whole on trees it was never meant to see.

#include <cmath>

#include "typeset/math_tree.h"
#include "typeset_fixtures.h"

namespace typeset_tree_test {

using namespace typeset_test;

TEST(MathTreeCheck, ReportsTheFirstProblemOfAMalformedTree) {
  const auto problem = [](std::string_view text) {
    return validate_math(tree(text)).value_or("well formed");
  };
  EXPECT_EQ(
      problem(R"j(["g", [["i", "x"], ["f", ["n", "1"], ["n", "2"], 0], ["L", "∑", null, ["i", "k"]]]])j"),
      "well formed");
  EXPECT_EQ(problem(R"j(["x", 1])j"), "unknown node x with 1 arguments");
  EXPECT_EQ(problem(R"j(["^", ["i", "e"]])j"), "unknown node ^ with 1 arguments");
  EXPECT_EQ(problem(R"j(["^_", ["i", "e"], ["i", "k"]])j"), "unknown node ^_ with 2 arguments");
  EXPECT_EQ(problem(R"j(["q"])j"), "unknown node q with 0 arguments");
  EXPECT_EQ(problem("5"), "not a node: 5");
  EXPECT_EQ(problem("[]"), "not a node: []");
  EXPECT_EQ(problem(R"j([1, "i"])j"), "not a node: [1,\"i\"]");
  EXPECT_EQ(problem(R"j(["g"])j"), "g: row");
  EXPECT_EQ(problem(R"j(["i", 3])j"), "i: text");
  EXPECT_EQ(problem(R"j(["s", "x"])j"), "s: em");
  EXPECT_EQ(problem(R"j(["m", [1], "[", "]"])j"), "m: row");
  EXPECT_EQ(problem(R"j(["m", 1, "[", "]"])j"), "m: rows");
  EXPECT_EQ(problem(R"j(["m", [[["i", "x"]]], "[", 2])j"), "m: text");
  EXPECT_EQ(problem(R"j(["a", 1, ["i", "x"]])j"), "a: text");
  EXPECT_EQ(problem(R"j(["d", "(", null, ["i", "x"]])j"), "d: text");
  EXPECT_EQ(problem(R"j(["L", 1, null, null])j"), "L: text");
  EXPECT_EQ(problem(R"j(["g", [["i", "x"], 5]])j"), "not a node: 5");
  // Depth first in argument order: the numerator's problem comes before the denominator's.
  EXPECT_EQ(problem(R"j(["f", ["g", [["s", "x"]]], ["i", 1]])j"), "s: em");
  // Arguments that the layout does not read are not checked.
  EXPECT_EQ(problem(R"j(["f", ["n", "1"], ["n", "2"], "not a flag"])j"), "well formed");
  EXPECT_EQ(problem(R"j(["m", [], "[", "]", 7])j"), "well formed");
}

// A tree of `levels` nested superscripts, built without the reader's own depth limit.
ob::json::Value nested(int levels) {
  ob::json::Value node = tree(R"j(["i", "x"])j");
  for (int i = 0; i < levels; ++i) {
    node = ob::json::Value::array({ob::json::Value::string("^"), tree(R"j(["i", "e"])j"), std::move(node)});
  }
  return node;
}

TEST(MathTreeCheck, RefusesTreesNestedBeyondTheBound) {
  EXPECT_EQ(validate_math(nested(kMaxMathDepth - 1)), std::nullopt);
  EXPECT_EQ(validate_math(nested(kMaxMathDepth)), "nested deeper than 24 levels");
  EXPECT_EQ(validate_math(nested(400)), "nested deeper than 24 levels");
}

TEST(MathLayout, MalformedNodesGiveFiniteBoxesWithoutFailing) {
  for (std::string_view text :
       {"5", "[]", R"j(["zz", 1])j", R"j(["f"])j", R"j(["q"])j", R"j(["^_", 1])j", R"j(["L"])j", R"j(["a"])j",
        R"j(["d"])j", R"j(["m", 5])j", R"j(["m", [5, [1]], 2, 3])j", R"j(["g", 7])j",
        R"j(["g", [1, null, ["o"]]])j", R"j(["s"])j", R"j(["_", ["L", 1, 2, 3], 4])j"}) {
    const MathBox box = lay_out(text, 21.0f, true);
    EXPECT_TRUE(std::isfinite(box.width) && std::isfinite(box.ascent) && std::isfinite(box.descent)) << text;
    EXPECT_GE(box.ascent, 0.0f) << text;
    EXPECT_GE(box.descent, 0.0f) << text;
  }
  const MathBox empty = lay_out(R"j(["zz", ["i", "x"]])j", 21.0f);
  EXPECT_TRUE(empty.items.empty());
  EXPECT_EQ(empty.width, 0.0f);
  EXPECT_EQ(lay_out("5", 21.0f).width, 0.0f);
}

}  // namespace typeset_tree_test
