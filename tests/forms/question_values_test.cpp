#include "forms/question_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace ob::forms {
namespace {

using words::tokenize_text;

std::string kept(const std::string& question) {
  const std::vector<words::Token> tokens = tokenize_text(question);
  const auto [start, end] = trim_question_tokens(tokens);
  std::string out;
  for (std::size_t i = start; i < end; ++i) out += (out.empty() ? "" : " ") + tokens[i].text;
  return out;
}

TEST(TrimQuestionTokens, DropsPreambleAndClosingMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"What is the settling time?", "settling time"},
      {"the", "the"},  // never trimmed to nothing
      {"Please please compute x.", "x"},
      {"please could you tell me the gain", "gain"},
      {"?", ""},
      {"gain ?!", "gain"},
      {"what's the gain", "gain"},
      {"the the", "the"},
  };
  for (const auto& [question, expected] : cases) EXPECT_EQ(kept(question), expected) << question;
}

TEST(ReadUnitAfter, ReadsTheLongestUnitWrittenTogether) {
  struct Case {
    std::string text;
    std::string unit;  // empty: no unit
    std::size_t span;
  };
  const std::vector<Case> cases = {
      {"5 m/s", "m/s", 3},   {"5 m / s", "m", 1},   {"20 \u00B0C", "\u00B0C", 2},
      {"12 %", "%", 1},      {"5 kg 3", "kg", 1},   {"5 m/", "m", 1},
      {"5 3", "", 0},        {"5", "", 0},          {"3 m^2", "m^2", 3},
      {"2 s^-1", "s^-1", 4}, {"5 km/h", "km/h", 3}, {"5 [1]", "", 0},
      {"5 =", "", 0},        {"5 fish", "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<UnitReading> unit = read_unit_after(tokenize_text(c.text), 0);
    ASSERT_EQ(unit.has_value(), !c.unit.empty()) << c.text;
    if (!unit) continue;
    EXPECT_EQ(unit->unit, c.unit) << c.text;
    EXPECT_EQ(unit->span, c.span) << c.text;
  }
  EXPECT_DOUBLE_EQ(read_unit_after(tokenize_text("5 km/h"), 0)->parsed.scale, 1000.0 / 3600.0);
}

std::string literal(const std::string& text) {
  const std::optional<json::Value> value = read_value_literal(text);
  return value ? json::write(*value) : "none";
}

TEST(ReadValueLiteral, ReadsListsOfNumbersOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(1, 2, 3)", "[1,2,3]"},
      {"(1)", "[1]"},
      {"()", "[]"},
      {" [2.50, 1] ", "[2.50,1]"},  // JSON keeps the written text
      {"[1, 2,]", "[1.0,2.0]"},     // the lenient reader writes shortest doubles
      {"[.5, 3.]", "[0.5,3.0]"},
      {"[[1], 2]", "[[1],2]"},
      {"[[[1]]]", "[[[1]]]"},
      {"[[[[1]]]]", "none"},
      {"[1 2]", "[1.0,2.0]"},  // blanks separate entries, as the solve entry splits a list text
      {"[[0 1] [-2 -3]]", "[[0.0,1.0],[-2.0,-3.0]]"},
      // Where commas separate the entries, an entry's blanks group thousands or it is not read.
      {"[1, 1 000, 2]", "[1.0,1000.0,2.0]"},
      {"[[1 000, 2], [3 4]]", "[[1000.0,2.0],[3.0,4.0]]"},
      {"[1, 1 2, 2]", "none"},
      {"[1 x]", "none"},
      {"[12]", "[12]"},
      {"[1,,2]", "none"},
      // A number no double holds stays as written, for the solve entry to refuse by name.
      {"[1e400, 2,]", R"(["1e400",2.0])"},
      {"[[1e-400 1] [0 -2e-999]]", R"([["1e-400",1.0],[0.0,"-2e-999"]])"},
      {"[1e-320, 1,]", R"(["1e-320",1.0])"},  // nor does one a subnormal holds to fewer digits
      {"[1e, 2,]", "none"},
      {"5", "none"},
      {"\"5\"", "none"},
      {"[1, \"a\"]", "none"},
      {"[true]", "none"},
      {"[{}]", "none"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(literal(text), expected) << text;
}

TEST(ReadValueLiteral, NamesTheEntryItDoesNotRead) {
  std::string entry;
  EXPECT_FALSE(read_value_literal("[1, 0.5 2, 1 2]", &entry));
  EXPECT_EQ(entry, "0.5 2");
}

// A question's matrix may put ";" between its rows; the literal reader of the documented forms
// keeps its own rules.
TEST(ReadQuestionList, ReadsRowsWrittenWithSemicolons) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[0 1; -2 -3]", "[[0.0,1.0],[-2.0,-3.0]]"},
      {"[0, 1; -2, -3;]", "[[0,1],[-2,-3]]"},
      {"[1 000, 2; 3, 4]", "[[1000.0,2.0],[3.0,4.0]]"},
      {"[0 1; -2]", "[[0.0,1.0],[-2.0]]"},  // the shape is the solve entry's to refuse
      {"[0; 1]", "[0,1]"},                  // a column of single entries is a list
      {"[1, 2]", "[1,2]"},
      {"[[1, 2]; [3, 4]]", "none"},
      {"[0 x; 1 2]", "none"},
      {"[;]", "[]"},  // blank rows dropped, as the solve entry drops them
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<json::Value> value = read_question_list(text);
    EXPECT_EQ(value ? json::write(*value) : "none", expected) << text;
  }
  EXPECT_EQ(literal("[0 1; -2 -3]"), "none");
}

TEST(ReadValueLiteral, BoundsEntriesAndNesting) {
  std::string list = "[0";
  for (int i = 1; i < 2000; ++i) list += ",0";
  EXPECT_NE(literal(list + "]"), "none");
  EXPECT_EQ(literal(list + ",0]"), "none");
  EXPECT_EQ(literal(list + ",0,]"), "none");  // the lenient reader stops at 2000 entries too
  // Deep nesting is refused by both readers without recursing into it.
  EXPECT_EQ(literal(std::string(100000, '[') + std::string(100000, ']')), "none");
  EXPECT_EQ(literal(std::string(100000, '[')), "none");
}

TEST(LiteralsClose, ComparesListsAndNumbersOnly) {
  const auto close = [](const std::string& a, const std::string& b) {
    return literals_close(*json::read(a), *json::read(b));
  };
  EXPECT_TRUE(close("[1, 2]", "[1.0000000001, 2]"));
  EXPECT_FALSE(close("[1, 2]", "[1, 2, 3]"));
  EXPECT_FALSE(close("[1, 2]", "[1.00001, 2]"));
  EXPECT_FALSE(close("0", "1e-310"));  // a subnormal is no normal double: the same only as written
  EXPECT_FALSE(close("\"a\"", "\"a\""));
  EXPECT_FALSE(close("true", "true"));
  EXPECT_FALSE(close("null", "null"));
  EXPECT_TRUE(close("[[1, 2], [3]]", "[[1, 2], [3]]"));
}

TEST(LiteralsEqual, HoldsTheSameNumbersExactly) {
  const auto equal = [](const std::string& a, const std::string& b) {
    return literals_equal(*json::read(a), *json::read(b));
  };
  EXPECT_TRUE(equal("[[1, 2], [3]]", "[[1.0, 2e0], [3.000]]"));
  EXPECT_TRUE(equal("[0]", "[-0.0]"));
  EXPECT_FALSE(equal("[1, 2]", "[1.0000000001, 2]"));
  EXPECT_FALSE(equal("0", "1e-310"));
  EXPECT_FALSE(equal("0", "1e-400"));
  EXPECT_TRUE(equal("1e-400", "1e-400"));
  EXPECT_FALSE(equal("[1, 2]", "[1, 2, 3]"));
  EXPECT_FALSE(equal("\"a\"", "\"a\""));
}

}  // namespace
}  // namespace ob::forms
