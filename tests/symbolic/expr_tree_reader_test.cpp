/*
 * Checks how JSON nodes are read into expression trees and which message a refused node gives.
 * Accepted texts are read by tree(), flattened into a short text by shape() and compared with the
 * wanted text, while refused ones go through read_tree() and have to match their message exactly.
 * The last two tests call the list reader and the key lookup directly on parsed JSON. Function
 * codes are compared as plain numbers, so reordering the enumeration breaks these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tree_text.h"

namespace ob::tree {
namespace {

using test::read_tree;
using test::tree;

// A compact text of a tree's structure, for comparing what was read.
std::string shape(const ExprTree& t) {
  // Calls shape again for each child, so the text nests as the tree does. The separator depends on
  // whether anything has been written yet, which works because shape never returns an empty text.
  auto list = [](const std::vector<ExprTree>& children) {
    std::string out;
    for (const ExprTree& child : children) out += (out.empty() ? "" : ", ") + shape(child);
    return out;
  };
  // Seventeen significant digits tell any two doubles apart, so a constant that is off in its last
  // bit shows up. Whole numbers come out without a decimal point.
  auto number = [](double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return std::string(buffer);
  };
  switch (t.kind) {
    case NodeKind::Num: return "Num " + number(t.first);
    case NodeKind::Ratio: return "Ratio(" + number(t.first) + ", " + number(t.second) + ")";
    case NodeKind::Complex: return "Complex(" + number(t.first) + ", " + number(t.second) + ")";
    case NodeKind::Sym: return "Sym " + t.name;
    case NodeKind::Sum: return "Sum[" + list(t.children) + "]";
    case NodeKind::Product: return "Product[" + list(t.children) + "]";
    case NodeKind::Power: return "Power(" + list(t.children) + ")";
    // Shows the function by its enumeration value, which the expected texts below spell out, such
    // as 0 for sin.
    case NodeKind::Call:
      return "Call(" + std::to_string(static_cast<int>(t.func)) + ", [" + list(t.children) + "])";
  }
  // Reached only when kind holds a value outside the enumerators above.
  return "?";
}

// Several cases fix how lenient the reader is. A ratio part that is not a finite number falls back
// to 0 above and 1 below, and a complex part to 0. A number wins over a symbol in either key
// order, and a power with three entries uses the last two. The second LambertW argument picks the
// code: 14 for branch 0 or none, 15 for branch -1.
TEST(ExprTreeReader, ReadsEveryNodeKind) {
  const struct {
    const char* json;
    const char* shape;
  } cases[] = {
      {R"({"n": 2.5})", "Num 2.5"},
      {R"({"n": 1e-400})", "Num 0"},
      {R"({"k": "pi"})", "Num 3.1415926535897931"},
      {R"({"k": "e"})", "Num 2.7182818284590451"},
      {R"({"q": [1, 3]})", "Ratio(1, 3)"},
      {R"({"q": [1, "x"]})", "Ratio(1, 1)"},
      {R"({"q": [null, 1e999]})", "Ratio(0, 1)"},
      {R"({"c": [0, 1]})", "Complex(0, 1)"},
      {R"({"c": ["a", 2]})", "Complex(0, 2)"},
      {R"({"s": "x"})", "Sym x"},
      {R"({"n": 1, "s": "x"})", "Num 1"},
      {R"({"s": "x", "n": 1})", "Num 1"},
      {R"({"k": 3, "s": "y"})", "Sym y"},
      {R"({"q": 5, "s": "y"})", "Sym y"},
      {R"({"+": []})", "Sum[]"},
      {R"({"*": [{"n": 2}, {"s": "x"}]})", "Product[Num 2, Sym x]"},
      {R"({"^": [{"s": "x"}, {"n": 2}]})", "Power(Sym x, Num 2)"},
      {R"({"^": [{"n": 7}, {"s": "x"}, {"n": 2}]})", "Power(Sym x, Num 2)"},
      {R"({"f": "sin", "a": [{"s": "x"}]})", "Call(0, [Sym x])"},
      {R"({"f": "tanh", "a": []})", "Call(13, [])"},
      {R"({"f": "log1p", "a": [{"s": "x"}, {"n": 2}]})", "Call(9, [Sym x, Num 2])"},
      {R"({"f": "LambertW", "a": [{"s": "x"}]})", "Call(14, [Sym x])"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})", "Call(14, [Sym x, Num 0])"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})", "Call(15, [Sym x, Num -1])"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1.0}]})", "Call(15, [Sym x, Num -1])"},
  };
  // The left side is a std::string, so the texts are compared by content and not by address.
  for (const auto& c : cases) EXPECT_EQ(shape(tree(c.json)), c.shape) << c.json;
}

TEST(ExprTreeReader, FunctionNamesHaveTheirCodes) {
  const char* names[] = {"sin",   "cos", "tan",   "asin", "acos", "atan", "exp",
                         "expm1", "log", "log1p", "Abs",  "sinh", "cosh", "tanh"};
  // The position of a name in the array is its code. LambertW is left out because its code depends
  // on its branch argument.
  for (int code = 0; code < 14; ++code) {
    const ExprTree call = tree(std::string(R"({"f": ")") + names[code] + R"(", "a": [{"n": 1}]})");
    EXPECT_EQ(static_cast<int>(call.func), code) << names[code];
  }
}

// Where an input has more than one fault, the message shows which check comes first. A power with
// one bad child reports the child and not the missing exponent, so children are read before they
// are counted. A product whose two children are both bad reports the first. LambertW with three
// arguments is refused for their number before any branch is considered.
TEST(ExprTreeReader, RefusesWithItsExactMessages) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"([1])", "an expression node must be an object"},
      {R"(null)", "an expression node must be an object"},
      {R"({"n": "2.5"})", "bad number"},
      {R"({"n": 1e999})", "bad number"},
      {R"({"n": null})", "bad number"},
      {R"({"k": "tau"})", "unknown constant tau"},
      {R"({"k": 3})", "unknown expression node"},
      {R"({"c": 5})", "bad complex"},
      {R"({"c": [1]})", "bad complex"},
      {R"({"q": [1]})", "bad ratio"},
      {R"({"s": 1})", "bad symbol"},
      {R"({"+": {"n": 1}})", "bad list"},
      {R"({"*": 2})", "bad list"},
      {R"({"^": 2})", "bad list"},
      {R"({"+": [{"n": 1}, {"x": 1}]})", "unknown expression node"},
      {R"({"*": [{"n": "1"}, {"x": 1}]})", "bad number"},
      {R"({"^": [{"s": "x"}]})", "bad power"},
      {R"({"^": [{"k": "tau"}]})", "unknown constant tau"},
      {R"({"f": "sqrt", "a": [{"s": "x"}]})", "unsupported function sqrt"},
      {R"({"f": "SIN", "a": [{"s": "x"}]})", "unsupported function SIN"},
      {R"({"f": 3, "a": []})", "unsupported function "},
      {R"({"f": "sin"})", "unknown expression node"},
      {R"({"a": []})", "unknown expression node"},
      {R"({"f": "sin", "a": 1})", "bad list"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1}]})", "unsupported LambertW branch 1"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 2.0}]})", "unsupported LambertW branch 2"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -0.5}]})", "unsupported LambertW branch -0.5"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e20}]})",
       "unsupported LambertW branch 100000000000000000000"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}, {"n": 0}]})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": {"s": "x"}})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, -1]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "k"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": "-1"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"x": 1}, {"n": -1}]})", "unknown expression node"},
  };
  for (const auto& c : cases) {
    const TreeOr<ExprTree> read = read_tree(c.json);
    // Stops the test here, because a successful read has no message to compare.
    ASSERT_FALSE(read.ok()) << c.json;
    EXPECT_EQ(read.error(), c.message) << c.json;
  }
}

TEST(ExprTreeReader, ListStopsAtTheFirstRefusal) {
  json::ParseError error;
  // The third node is faulty too, with a different message, so the answer shows that reading ended
  // at the second.
  const json::Value nodes = *json::read(R"([{"n": 1}, {"k": "tau"}, {"x": 1}])", &error);
  const TreeOr<std::vector<ExprTree>> read = expr_list_from_json(nodes.items());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "unknown constant tau");
  const json::Value good = *json::read(R"([{"n": 1}, {"s": "x"}])", &error);
  EXPECT_EQ(expr_list_from_json(good.items()).value().size(), 2u);
}

TEST(ExprTreeReader, KeyIndexIsTheFirstExactKey) {
  json::ParseError error;
  const json::Value object = *json::read(R"({"a": 1, "N": 2, "n": 3})", &error);
  // The key N comes earlier but differs in case, so the index is 2 and not 1.
  EXPECT_EQ(json_key_index(object, "n"), 2u);
  EXPECT_EQ(json_key_index(object, "a"), 0u);
  EXPECT_FALSE(json_key_index(object, "b"));
  // A value that is not an object simply has no index, just like a missing key.
  EXPECT_FALSE(json_key_index(json::Value::array(), "a"));
}

}  // namespace
}  // namespace ob::tree
