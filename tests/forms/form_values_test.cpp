/*
 * Exercises the helpers that compare documented values, tell symbols from ordinary words and strip
 * white space, each through small tables or direct calls.
 */
#include "forms/form_values.h"

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"

namespace ob::forms {
namespace {

// Numbers may differ slightly: 2 and 2.0000001 are 5e-8 apart relative to their size and match,
// 2.00001 at 5e-6 does not. A list may match its text form, but the number 2 does not match the
// text "2". With by_si, the si members are compared, and both sides need one.
TEST(ValuesMatch, ComparesByKindWithTolerance) {
  const struct {
    std::string a;
    std::string b;
    bool by_si;
    bool match;
  } cases[] = {
      {"\"2\"", "\"2.0000001\"", false, true},
      {"\"2\"", "\"2.00001\"", false, false},
      {"2", "2.0000001", false, true},
      {"0", "1e-310", false, true},
      {"\"[1, 2]\"", "[1, 2]", false, true},
      {"\"1, 2\"", "[1, 2]", false, true},
      {"[1, 2]", "\"1, 2\"", false, true},
      {"[1, 2]", "[1, 2, 3]", false, false},
      {"\"step response\"", "\"step  response\"", false, true},
      {"\"pid\"", "\"PID\"", false, false},
      {"\"abc\"", "[1]", false, false},
      {"{\"si\": 1000}", "{\"si\": 1000.0005}", true, true},
      {"{\"si\": 1000}", "{\"si\": 1001}", true, false},
      {"{\"v\": 1000}", "{\"si\": 1000}", true, false},
      {"{\"a\": 1, \"b\": 2}", "{\"b\": 2, \"a\": 1}", false, true},
      {"true", "true", false, true},
      {"null", "0", false, false},
      {"2", "\"2\"", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(values_match(*json::read(c.a), *json::read(c.b), c.by_si), c.match) << c.a << " ~ " << c.b;
}

// A capital after the first letter marks a symbol, so phiMax passes and Zeta does not; letters
// outside ASCII count too.
TEST(LooksLikeSymbol, SymbolsAreShortOrInnerCapitalised) {
  const struct {
    std::string word;
    bool symbol;
  } cases[] = {{"wn", true}, {"phiMax", true}, {"the", false}, {"damping", false},     {"Zeta", false},
               {"K", true},  {"a", false},     {"5", false},   {"\u00E9T\u03A3", true}};
  for (const auto& c : cases)
    EXPECT_EQ(looks_like_symbol(words::tokenize_text(c.word).at(0)), c.symbol) << c.word;
}

TEST(RemoveWhiteSpace, KeepsEverythingElse) {
  EXPECT_EQ(remove_white_space("[1, 2; 3]"), "[1,2;3]");
  EXPECT_EQ(remove_white_space(" a\u3000b\tc "), "abc");
}

}  // namespace
}  // namespace ob::forms
