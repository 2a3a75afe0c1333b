/*
 * Checks how tokenize_text cuts text into tokens: their kinds and text, the fields filled in
 * beside them, and the limits on characters read and tokens returned. The shape helper flattens a
 * token list into one string, so a table row can state a whole expected split, and the string's
 * length can show how much text was read. The other fields are checked on the tokens directly.
 */
#include "words/tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ob::words {
namespace {

// Each token as kind letter and text: W word, N number, G group, S symbol.
std::string shape(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& token : tokens) {
    if (!out.empty()) out += ' ';
    // The kind's numeric value picks the letter, so this string must follow the order of the
    // enumerators.
    out += "WNGS"[static_cast<int>(token.kind)];
    out += ':' + token.text;
  }
  return out;
}

TEST(Tokenizer, SplitsTextsAsWritten) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // A bracketed list forms one group only if it closes and single commas part its two or more
  // items; otherwise it falls apart, though an inner list can still group. A minus joins the
  // number after "=" or "(", but stands alone in "x-1".
  const Case cases[] = {
      {"", ""},
      {" \t\u3000\u00A0 ", ""},
      {"(1, 2, 3)", "G:(1, 2, 3)"},
      {"( 1 ,2,3 )", "G:(1, 2, 3)"},
      {"(1)", "S:( N:1 S:)"},
      {"(a, b)", "S:( W:a S:, W:b S:)"},
      {"(1,,2)", "S:( N:1 S:, S:, N:2 S:)"},
      {"(1 2, 3)", "S:( N:1 N:2 S:, N:3 S:)"},
      {"(1, (2, 3)", "S:( N:1 S:, G:(2, 3)"},
      {"[[1, 2], [3, 4]]", "G:[[1, 2], [3, 4]]"},
      {"[1, 2", "S:[ N:1 S:, N:2"},
      {"a = -1", "W:a S:= N:-1"},
      {"x-1", "W:x S:- N:1"},
      {"(-2.5e3", "S:( N:-2.5e3"},
      {"5 \u00D7 3", "N:5 S:* N:3"},
      {"x \u2264 4", "W:x S:< S:= N:4"},
      {"m\u00B2", "W:m\u00B2"},
      {"\u00B0C", "S:\u00B0 W:C"},
      {"2.5.1", "N:2.5 N:.1"},
      {"1.", "N:1 S:."},
      {"1e5kg", "N:1 W:e5kg"},
      {"3e", "N:3 W:e"},
      {"anti-windup don\u2019t", "W:anti-windup W:don't"},
      {"ctrl_lqr _x", "W:ctrl_lqr W:_x"},
      {"a\u2013b \u201Cq\u201D", "W:a-b S:\" W:q S:\""},
      {"x\u2081 = 2", "W:x1 S:= N:2"},
      {"\u2016G\u2016\u2082", "S:| S:| W:G S:| S:| N:2"},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(tokenize_text(c.text)), c.tokens) << c.text;
}

TEST(Tokenizer, FillsLowerValueAndSpaceBefore) {
  const std::vector<Token> group = tokenize_text("(1E3, 2)");
  ASSERT_EQ(group.size(), 1U);
  EXPECT_EQ(group[0].lower, "(1E3, 2)");  // a number list keeps its capital E
  EXPECT_TRUE(std::isnan(group[0].value));

  const std::vector<Token> tokens = tokenize_text("x \u2264 -4.5 \u00C9T\u03A3 [A]");
  ASSERT_EQ(tokens.size(), 6U);
  EXPECT_FALSE(tokens[2].space_before);  // the "=" of "<="
  EXPECT_TRUE(tokens[3].space_before);
  EXPECT_EQ(tokens[3].value, -4.5);
  EXPECT_EQ(tokens[4].lower, "\u00E9t\u03C2");  // final sigma
  EXPECT_EQ(tokens[5].lower, "[a]");

  // Out of the range of doubles, as Python's float() reads them.
  const std::vector<Token> extremes = tokenize_text("1e999 -1e999 1e-999");
  ASSERT_EQ(extremes.size(), 3U);
  EXPECT_EQ(extremes[0].value, std::numeric_limits<double>::infinity());
  EXPECT_EQ(extremes[1].value, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(extremes[2].value, 0.0);
  // The first token counts as having a space before it, even at the start of the text.
  EXPECT_TRUE(tokens[0].space_before);
  EXPECT_TRUE(std::isnan(tokens[0].value));
}

TEST(Tokenizer, BoundsCharactersAndTokens) {
  std::string long_text(1999, 'a');
  long_text += " bc";  // the 2000th character is the blank: "bc" is never read
  // Two characters for "W:" plus 1999 letters; reading "bc" too would add " W:bc".
  EXPECT_EQ(shape(tokenize_text(long_text)).size(), 2 + 1999U);

  std::string words;
  for (int i = 0; i < 500; ++i) words += "x ";
  // These 1000 characters stay below the character limit, so the token limit is what stops the 500
  // words.
  EXPECT_EQ(tokenize_text(words).size(), kMaxTokens);

  // Hostile inputs end quickly and never fail.
  const std::string hostile[] = {std::string(100000, '['), std::string(100000, '('), std::string(5000, ','),
                                 "\xFF\xFE\xC0\x80\xED\xA0\x80\xF7\xBF\xBF\xBF",
                                 std::string("\0\x01\x1B[2J", 6)};
  for (const std::string& text : hostile) EXPECT_LE(tokenize_text(text).size(), kMaxTokens);
}

}  // namespace
}  // namespace ob::words
