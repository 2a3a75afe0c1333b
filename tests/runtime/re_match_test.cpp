// match, search, fullmatch, findall, split and sub through a pattern's methods, and the
// methods of match values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "re_test_support.h"
#include "value_builders.h"

namespace ob::rt {
namespace {

using re_testing::call_pattern;
using re_testing::outcome_text;
using testing::B;
using testing::F;
using testing::I;
using testing::Pow2;
using testing::S;

struct Case {
  const char* pattern;
  const char* method;
  ValueList args;
  std::string expected;  // the repr of the result, or "Kind: message"
};

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(outcome_text(call_pattern(c.pattern, c.method, c.args)), c.expected)
        << c.pattern << "." << c.method << " with " << c.args.size() << " arguments";
}

std::string span(int start, int end, const char* text) {
  return "<re.Match object; span=(" + std::to_string(start) + ", " + std::to_string(end) + "), match='" + text + "'>";
}

TEST(ReMatch, ModesAndStartPositions) {
  run_cases({
      {"b", "search", {S("abc")}, span(1, 2, "b")},
      {"b", "match", {S("abc")}, "None"},
      {"ab", "fullmatch", {S("abc")}, "None"},
      {"ab", "fullmatch", {S("ab")}, span(0, 2, "ab")},
      {"b", "match", {S("abc"), I(1)}, span(1, 2, "b")},
      {"b", "match", {S("abc"), I(2)}, "None"},
      {"c", "search", {S("abcc"), I(3)}, span(3, 4, "c")},
      {"bc", "fullmatch", {S("abc"), I(1)}, span(1, 3, "bc")},
      {"b", "fullmatch", {S("abc"), I(1)}, "None"},
      {"$", "search", {S("abc"), I(99)}, span(3, 3, "")},  // past the length: the length
      {"a", "match", {S("abc"), I(-5)}, span(0, 1, "a")},  // negative: 0
      {"a", "match", {S("abc"), B(true)}, "None"},         // a bool counts as 0 or 1
      {"\\Aa", "search", {S("aa"), I(1)}, "None"},         // \A stays the start of the text
      {"(?<=a)b", "match", {S("ab"), I(1)}, span(1, 2, "b")},  // look-behind sees before pos
      {"y", "search", {S("x\xc3\xa9y")}, span(2, 3, "y")},  // offsets count characters
      {"\xc3\xa9", "search", {S("x\xc3\xa9y"), I(1)}, "<re.Match object; span=(1, 2), match='\xc3\xa9'>"},
      {"\\d+", "search", {S("x\xd9\xa3\xd9\xa4")}, "<re.Match object; span=(1, 3), match='\xd9\xa3\xd9\xa4'>"},
  });
}

TEST(ReMatch, PatternMethodArgumentErrors) {
  run_cases({
      {"a", "match", {S("a"), Pow2(70)}, "Unsupported: an integer beyond 64 bits"},
      {"a", "match", {I(5)}, "Type: a str is required"},
      {"a", "sub", {S("x")}, "Type: sub()"},
      {"a", "match", {}, "Type: match()"},
      {"a", "findall", {S("a"), F(1.0)}, "Type: an integer is required"},
      {"a", "sub", {S("x"), I(1)}, "Type: a str is required"},
      {"a", "finditer", {S("a")}, "Unsupported: re.finditer"},
      {"a", "ab", {S("a")}, "Unsupported: re.ab"},
  });
}

TEST(ReMatch, Findall) {
  run_cases({
      {"\\d", "findall", {S("a1b22")}, "['1', '2', '2']"},
      {"(a)(b)?", "findall", {S("a ab")}, "[('a', ''), ('a', 'b')]"},
      {"(\\d)x", "findall", {S("1x2y3x")}, "['1', '3']"},
      {"x*", "findall", {S("axb")}, "['', 'x', '']"},
      {"x*", "findall", {S("axb"), I(1)}, "['x', '', '']"},
      {"", "findall", {S("\xc3\xa9\xc3\xa9")}, "['', '', '']"},  // one step is one character
      {"z", "findall", {S("abc")}, "[]"},
  });
}

TEST(ReMatch, Split) {
  run_cases({
      {"[;,]\\s*", "split", {S("a, b;c")}, "['a', 'b', 'c']"},
      {"([;,])\\s*", "split", {S("a, b;c")}, "['a', ',', 'b', ';', 'c']"},
      {"([;,])\\s*", "split", {S("a, b;c"), I(1)}, "['a', ',', 'b;c']"},
      {"[;,]\\s*", "split", {S("a, b;c"), I(0)}, "['a', 'b', 'c']"},
      {"[;,]\\s*", "split", {S("a, b;c"), I(-1)}, "['a', 'b', 'c']"},
      {"(x)|(;)", "split", {S("a;b")}, "['a', None, ';', 'b']"},
      {",", "split", {S(",a,")}, "['', 'a', '']"},
      {",", "split", {S("")}, "['']"},
  });
}

TEST(ReMatch, SubTemplates) {
  const char* implicit_product = "(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])";
  run_cases({
      {implicit_product, "sub", {S("\\1*\\2"), S("2 x")}, "'2*x'"},
      {implicit_product, "sub", {S("\\1*\\2"), S("2e5")}, "'2e5'"},
      {"(a)", "sub", {S("\\g<1>"), S("xa")}, "'xa'"},
      {"(a)", "sub", {S("[\\1]"), S("xa")}, "'x[a]'"},
      {"(?P<n>a)", "sub", {S("<\\g<n>\\g<+1>\\g<0>>"), S("a")}, "'<aaa>'"},
      {"(a)(b)", "sub", {S("\\9"), S("ab")}, "Other: re.error: invalid group reference 9"},
      {"(a)(b)", "sub", {S("\\g<3>"), S("ab")}, "Other: re.error: invalid group reference 3"},
      {"a", "sub", {S("\\q"), S("a")}, "Other: re.error: bad escape \\q"},
      {"a", "sub", {S("\\-"), S("a")}, "'\\\\-'"},
      {"a", "sub", {S("\\q"), S("b")}, "'b'"},  // nothing matched: the template is not read
      {"a", "sub", {S("\\g<x>"), S("a")}, "Other: re.error: unknown group name 'x'"},
      {"a", "sub", {S("\\g<x"), S("a")}, "Other: re.error: missing >"},
      {"a", "sub", {S("\\g>"), S("a")}, "Other: re.error: missing <"},
      {"a", "sub", {S("\\g<-1>"), S("a")}, "Other: re.error: unknown group name '-1'"},
      {"a", "sub", {S("\\t\\n\\\\|\\"), S("a")}, "'\\t\\n\\\\|\\\\'"},
      {"a", "sub", {S("\\0\\0"), S("ab")}, "'aab'"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "sub", {S("\\11\\1"), S("abcdefghijk")}, "'ka'"},
      {"(a)|b", "sub", {S("[\\1]"), S("ab")}, "'[a][]'"},
      {"\xc3\xa9", "sub", {S("\xe2\x80\x93"), S("x\xc3\xa9y")}, "'x\xe2\x80\x93y'"},
      {"a", "sub", {I(1), S("a")}, "Type: repl must be a str or a function"},
      {"a", "sub", {I(1), S("b")}, "'b'"},
  });
}

TEST(ReMatch, SubWithFunctionCallsItPerMatchInOrder) {
  ValueList seen;
  PyValue repl = make_function([&](const ValueList& args) -> PyResult {
    seen.push_back(args[0]);
    return I(static_cast<std::int64_t>(seen.size()) * 10);  // not a str: its str text is used
  });
  EXPECT_EQ(outcome_text(call_pattern("\\d", "sub", {repl, S("a1b2")})), "'a10b20'");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(value_repr(seen[0]), span(1, 2, "1"));
  EXPECT_EQ(value_repr(seen[1]), span(3, 4, "2"));
  EXPECT_NE(seen[0].payload(), seen[1].payload());

  PyValue failing = make_function([](const ValueList&) -> PyResult { return PyError::value("no"); });
  EXPECT_EQ(outcome_text(call_pattern("\\d", "sub", {failing, S("a1")})), "Value: no");
}

// The methods of a match of "(?P<first>a)(?P<second>x)?(b)" on "zab": group 2 took no part.
TEST(ReMatchObject, MethodsAndDesignators) {
  PyResult found = call_pattern("(?P<first>a)(?P<second>x)?(b)", "search", {S("z\xc3\xa9" "ab")});
  ASSERT_TRUE(found.ok() && found.value().is(Kind::Match));
  const PyValue& m = found.value();
  struct MethodCase {
    const char* method;
    ValueList args;
    std::string expected;
  };
  const MethodCase cases[] = {
      {"group", {}, "'ab'"},
      {"group", {I(1)}, "'a'"},
      {"group", {S("first")}, "'a'"},
      {"group", {I(2)}, "None"},
      {"group", {I(0), S("second"), I(3)}, "('ab', None, 'b')"},
      {"group", {S("third")}, "Index: "},
      {"group", {I(-1)}, "Index: "},
      {"group", {I(4)}, "Index: "},
      {"group", {F(1.0)}, "Index: "},
      {"group", {I(1), I(9)}, "Index: "},
      {"start", {}, "2"},
      {"end", {}, "4"},
      {"span", {I(3)}, "(3, 4)"},
      {"start", {I(2)}, "-1"},
      {"end", {S("second")}, "-1"},
      {"span", {I(2)}, "(-1, -1)"},
      {"span", {I(7)}, "Index: "},
      {"groups", {}, "('a', None, 'b')"},
      {"groups", {S("-")}, "('a', '-', 'b')"},
      {"groupdict", {}, "{'first': 'a', 'second': None}"},
      {"groupdict", {I(0)}, "{'first': 'a', 'second': 0}"},
      {"lastindex", {}, "Unsupported: Match.lastindex"},
  };
  for (const MethodCase& c : cases)
    EXPECT_EQ(outcome_text(call_method(m, c.method, c.args)), c.expected) << c.method;
  EXPECT_EQ(value_repr(m), "<re.Match object; span=(2, 4), match='ab'>");
}

}  // namespace
}  // namespace ob::rt
