// match, search, fullmatch, findall, split and sub through a pattern's methods, and the
// methods of match values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "re_test_support.h"
#include "test_values.h"

namespace ob::rt {
namespace {

using re_testing::call_pattern;
using re_testing::outcome_text;
using test_values::b;
using test_values::big;
using test_values::f;
using test_values::i;
using test_values::pow2;
using test_values::s;

// One call on a freshly named pattern. Results are compared as text, so a value and an error can
// share the expected column.
struct Case {
  const char* pattern;
  const char* method;
  ValueList args;
  std::string expected;  // the repr of the result, or "Kind: message"
};

// Uses EXPECT, so a failing row does not stop the rows after it. A failure is reported at this
// line and not at the table row, which is why the pattern, method and argument count are added to
// the message.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(outcome_text(call_pattern(c.pattern, c.method, c.args)), c.expected)
        << c.pattern << "." << c.method << " with " << c.args.size() << " arguments";
}

// Builds the repr of a match value. The text goes between single quotes as it is, so use it just
// for matched text that needs no escaping or other quoting in a repr. Start and end are counted in
// characters of the whole subject.
std::string span(int start, int end, const char* text) {
  return "<re.Match object; span=(" + std::to_string(start) + ", " + std::to_string(end) + "), match='" +
         text + "'>";
}

// search scans forward, match must begin at the start position, and fullmatch must also reach the
// end: from position 1 of "abc", "bc" succeeds but "b" leaves the c over. Spans are measured from
// the beginning of the subject, not from the start position. In the row with a two-byte character,
// y is at byte 3 but at character 2.
TEST(ReMatch, ModesAndStartPositions) {
  run_cases({
      {"b", "search", {s("abc")}, span(1, 2, "b")},
      {"b", "match", {s("abc")}, "None"},
      {"ab", "fullmatch", {s("abc")}, "None"},
      {"ab", "fullmatch", {s("ab")}, span(0, 2, "ab")},
      {"b", "match", {s("abc"), i(1)}, span(1, 2, "b")},
      {"b", "match", {s("abc"), i(2)}, "None"},
      {"c", "search", {s("abcc"), i(3)}, span(3, 4, "c")},
      {"bc", "fullmatch", {s("abc"), i(1)}, span(1, 3, "bc")},
      {"b", "fullmatch", {s("abc"), i(1)}, "None"},
      {"$", "search", {s("abc"), i(99)}, span(3, 3, "")},      // past the length: the length
      {"a", "match", {s("abc"), i(-5)}, span(0, 1, "a")},      // negative: 0
      {"a", "match", {s("abc"), b(true)}, "None"},             // a bool counts as 0 or 1
      {"\\Aa", "search", {s("aa"), i(1)}, "None"},             // \A stays the start of the text
      {"(?<=a)b", "match", {s("ab"), i(1)}, span(1, 2, "b")},  // look-behind sees before pos
      {"y", "search", {s("x\xc3\xa9y")}, span(2, 3, "y")},     // offsets count characters
      {"\xc3\xa9", "search", {s("x\xc3\xa9y"), i(1)}, "<re.Match object; span=(1, 2), match='\xc3\xa9'>"},
      {"\\d+",
       "search",
       {s("x\xd9\xa3\xd9\xa4")},
       "<re.Match object; span=(1, 3), match='\xd9\xa3\xd9\xa4'>"},
  });
}

// A start position too big for 64 bits is refused, whereas 99 on a short text is merely clamped in
// the test above. A float is no position even when it is whole. Wrong argument counts name the
// method, and unknown method names are echoed back after "re.".
TEST(ReMatch, PatternMethodArgumentErrors) {
  run_cases({
      {"a", "match", {s("a"), big(pow2(70))}, "Unsupported: an integer beyond 64 bits"},
      {"a", "match", {i(5)}, "Type: a str is required"},
      {"a", "sub", {s("x")}, "Type: sub()"},
      {"a", "match", {}, "Type: match()"},
      {"a", "findall", {s("a"), f(1.0)}, "Type: an integer is required"},
      {"a", "sub", {s("x"), i(1)}, "Type: a str is required"},
      {"a", "finditer", {s("a")}, "Unsupported: re.finditer"},
      {"a", "ab", {s("a")}, "Unsupported: re.ab"},
  });
}

// The shape of each item depends on the number of groups: none gives the whole match, one gives
// that group's text, and two or more give a tuple. A group that took no part appears as an empty
// string here, not as None.
TEST(ReMatch, Findall) {
  run_cases({
      {"\\d", "findall", {s("a1b22")}, "['1', '2', '2']"},
      {"(a)(b)?", "findall", {s("a ab")}, "[('a', ''), ('a', 'b')]"},
      {"(\\d)x", "findall", {s("1x2y3x")}, "['1', '3']"},
      {"x*", "findall", {s("axb")}, "['', 'x', '']"},
      {"x*", "findall", {s("axb"), i(1)}, "['x', '', '']"},
      {"", "findall", {s("\xc3\xa9\xc3\xa9")}, "['', '', '']"},  // one step is one character
      {"z", "findall", {s("abc")}, "[]"},
  });
}

// Text captured by groups is inserted between the pieces, and a group that took no part adds None,
// unlike in findall. A limit of 1 leaves the rest unsplit as 'b;c', while 0 means no limit.
// Separators at the ends produce empty strings, and an empty subject still gives one piece.
TEST(ReMatch, Split) {
  run_cases({
      {"[;,]\\s*", "split", {s("a, b;c")}, "['a', 'b', 'c']"},
      {"([;,])\\s*", "split", {s("a, b;c")}, "['a', ',', 'b', ';', 'c']"},
      {"([;,])\\s*", "split", {s("a, b;c"), i(1)}, "['a', ',', 'b;c']"},
      {"[;,]\\s*", "split", {s("a, b;c"), i(0)}, "['a', 'b', 'c']"},
      {"[;,]\\s*", "split", {s("a, b;c"), i(-1)}, "['a', 'b', 'c']"},
      {"(x)|(;)", "split", {s("a;b")}, "['a', None, ';', 'b']"},
      {",", "split", {s(",a,")}, "['', 'a', '']"},
      {",", "split", {s("")}, "['']"},
  });
}

TEST(ReMatch, SubTemplates) {
  // Matches a digit followed by a letter or an opening parenthesis, where a multiplication sign is
  // implied. The look-ahead rejects an exponent, so "2e5" stays whole while "2 x" becomes "2*x"
  // and loses its space.
  const char* implicit_product = "(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])";
  // Groups can be named by number or by name, and \11 means group 11 when the pattern has that
  // many, so \11\1 gives 'ka'. An unknown letter escape is an error, but \- keeps its backslash. A
  // group that took no part is replaced by nothing, which gives '[]' for the b in the "(a)|b" row.
  run_cases({
      {implicit_product, "sub", {s("\\1*\\2"), s("2 x")}, "'2*x'"},
      {implicit_product, "sub", {s("\\1*\\2"), s("2e5")}, "'2e5'"},
      {"(a)", "sub", {s("\\g<1>"), s("xa")}, "'xa'"},
      {"(a)", "sub", {s("[\\1]"), s("xa")}, "'x[a]'"},
      {"(?P<n>a)", "sub", {s("<\\g<n>\\g<+1>\\g<0>>"), s("a")}, "'<aaa>'"},
      {"(a)(b)", "sub", {s("\\9"), s("ab")}, "Other: re.error: invalid group reference 9"},
      {"(a)(b)", "sub", {s("\\g<3>"), s("ab")}, "Other: re.error: invalid group reference 3"},
      {"a", "sub", {s("\\q"), s("a")}, "Other: re.error: bad escape \\q"},
      {"a", "sub", {s("\\-"), s("a")}, "'\\\\-'"},
      {"a", "sub", {s("\\q"), s("b")}, "'b'"},  // nothing matched: the template is not read
      {"a", "sub", {s("\\g<x>"), s("a")}, "Other: re.error: unknown group name 'x'"},
      {"a", "sub", {s("\\g<x"), s("a")}, "Other: re.error: missing >"},
      {"a", "sub", {s("\\g>"), s("a")}, "Other: re.error: missing <"},
      {"a", "sub", {s("\\g<-1>"), s("a")}, "Other: re.error: unknown group name '-1'"},
      {"a", "sub", {s("\\t\\n\\\\|\\"), s("a")}, "'\\t\\n\\\\|\\\\'"},
      {"a", "sub", {s("\\0\\0"), s("ab")}, "'aab'"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "sub", {s("\\11\\1"), s("abcdefghijk")}, "'ka'"},
      {"(a)|b", "sub", {s("[\\1]"), s("ab")}, "'[a][]'"},
      {"\xc3\xa9", "sub", {s("\xe2\x80\x93"), s("x\xc3\xa9y")}, "'x\xe2\x80\x93y'"},
      {"a", "sub", {i(1), s("a")}, "Type: repl must be a str or a function"},
      {"a", "sub", {i(1), s("b")}, "'b'"},
  });
}

TEST(ReMatch, SubWithFunctionCallsItPerMatchInOrder) {
  ValueList seen;
  // The function captures seen by reference and returns 10 for the first match and 20 for the
  // second, so the replaced text also proves the order of the calls.
  PyValue repl = make_function([&](const ValueList& args) -> PyResult {
    seen.push_back(args[0]);
    return i(static_cast<std::int64_t>(seen.size()) * 10);  // not a str: its str text is used
  });
  EXPECT_EQ(outcome_text(call_pattern("\\d", "sub", {repl, s("a1b2")})), "'a10b20'");
  // Checked with ASSERT because the lines below index both elements.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(value_repr(seen[0]), span(1, 2, "1"));
  EXPECT_EQ(value_repr(seen[1]), span(3, 4, "2"));
  // Each call must receive its own match object; a reused one would change under a function that
  // keeps its arguments.
  EXPECT_NE(seen[0].payload(), seen[1].payload());

  // An error returned by the function ends the substitution and becomes the result of sub itself.
  PyValue failing = make_function([](const ValueList&) -> PyResult { return PyError::value("no"); });
  EXPECT_EQ(outcome_text(call_pattern("\\d", "sub", {failing, s("a1")})), "Value: no");
}

// The methods of a match of "(?P<first>a)(?P<second>x)?(b)" on "zab": group 2 took no part.
TEST(ReMatchObject, MethodsAndDesignators) {
  // The subject has a two-byte character between z and a, so "ab" begins at character 2 but at
  // byte 3, and the offsets below tell the two apart. The literal is split because a and b are hex
  // digits and would otherwise be read as part of the \xa9 escape.
  PyResult found = call_pattern("(?P<first>a)(?P<second>x)?(b)", "search",
                                {s("z\xc3\xa9"
                                   "ab")});
  ASSERT_TRUE(found.ok() && found.value().is(Kind::Match));
  // Refers into found, which has to outlive every use of m.
  const PyValue& m = found.value();
  struct MethodCase {
    const char* method;
    ValueList args;
    std::string expected;
  };
  // Valid group numbers are 0 to 3. One designator gives a single value and several give a tuple,
  // but one bad designator fails the entire call, as with 1 and 9. The group that took no part
  // reads as None, as -1 for its offsets, or as the default passed to groups and groupdict. Index
  // errors carry an empty message, hence the bare "Index: ".
  const MethodCase cases[] = {
      {"group", {}, "'ab'"},
      {"group", {i(1)}, "'a'"},
      {"group", {s("first")}, "'a'"},
      {"group", {i(2)}, "None"},
      {"group", {i(0), s("second"), i(3)}, "('ab', None, 'b')"},
      {"group", {s("third")}, "Index: "},
      {"group", {i(-1)}, "Index: "},
      {"group", {i(4)}, "Index: "},
      {"group", {f(1.0)}, "Index: "},
      {"group", {i(1), i(9)}, "Index: "},
      {"start", {}, "2"},
      {"end", {}, "4"},
      {"span", {i(3)}, "(3, 4)"},
      {"start", {i(2)}, "-1"},
      {"end", {s("second")}, "-1"},
      {"span", {i(2)}, "(-1, -1)"},
      {"span", {i(7)}, "Index: "},
      {"groups", {}, "('a', None, 'b')"},
      {"groups", {s("-")}, "('a', '-', 'b')"},
      {"groupdict", {}, "{'first': 'a', 'second': None}"},
      {"groupdict", {i(0)}, "{'first': 'a', 'second': 0}"},
      {"lastindex", {}, "Unsupported: Match.lastindex"},
  };
  for (const MethodCase& c : cases)
    EXPECT_EQ(outcome_text(call_method(m, c.method, c.args)), c.expected) << c.method;
  // Without a designator the repr shows group 0, whose span agrees with the start of 2 and end of
  // 4 in the table.
  EXPECT_EQ(value_repr(m), "<re.Match object; span=(2, 4), match='ab'>");
}

}  // namespace
}  // namespace ob::rt
