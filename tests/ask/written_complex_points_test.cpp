// A complex number written as a point or a pole: the parts each writing gives, and the writings
// that are no complex number (a bare "j", a product, an expression it is part of).

#include "ask/written_complex_points.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "words/tokenizer.h"

namespace ob::ask::written_complex_points {
namespace {

struct Parts {
  double re;
  double im;
  bool pair;
};

TEST(WrittenComplexPoints, EachWritingGivesItsPartsOrNone) {
  const struct {
    const char* text;
    std::size_t start;
    std::optional<Parts> parts;  // read to the text's end; nothing for no complex number
  } cases[] = {
      {"-1 + 2j", 0, Parts{-1, 2, false}},
      {"-1+2j", 0, Parts{-1, 2, false}},
      {"0.8 - 0.3i", 0, Parts{0.8, -0.3, false}},
      {"-1 + j0", 0, Parts{-1, 0, false}},
      {"-1 + j0.5", 0, Parts{-1, 0.5, false}},
      {"1 + j", 0, Parts{1, 1, false}},
      {"-1 - j", 0, Parts{-1, -1, false}},
      // A conjugate pair, with the upper part.
      {"-2 +/- 3j", 0, Parts{-2, 3, true}},
      {"-2 ± 3j", 0, Parts{-2, 3, true}},
      {"-2±3j", 0, Parts{-2, 3, true}},
      {"-1 +- 2j", 0, Parts{-1, 2, true}},
      {"-0.5 +/- j4", 0, Parts{-0.5, 4, true}},
      // Only the imaginary part written: the real part is 0.
      {"2j", 0, Parts{0, 2, false}},
      {"j4", 0, Parts{0, 4, false}},
      {"3i", 0, Parts{0, 3, false}},
      {"-2j", 0, Parts{0, -2, false}},
      {"-j2", 0, Parts{0, -2, false}},
      {"±2j", 0, Parts{0, 2, true}},
      {"+- j2", 0, Parts{0, 2, true}},
      {"s = -1 + 2j", 2, Parts{-1, 2, false}},
      // No complex number.
      {"j", 0, std::nullopt},
      {"3", 0, std::nullopt},
      {"J = 0.01", 0, std::nullopt},
      {"3 j", 0, std::nullopt},
      {"1 + 2 j", 0, std::nullopt},
      {"1 + j 2", 0, std::nullopt},  // the unit times a number after it
      {"1 + j w", 0, std::nullopt},
      {"2j^2", 0, std::nullopt},
      {"1 + 2j*T", 0, std::nullopt},
      {"2j - 1", 0, std::nullopt},  // the parts the other way round
      {"1 + -2j", 0, std::nullopt},
      {"- 2j", 0, std::nullopt},  // a sign apart from its part
      {"e^-2j", 2, std::nullopt},
      {"s - 1 + 2j", 2, std::nullopt},
      {"1e400 + 2j", 0, std::nullopt},
      // A part no double holds is no 0 or infinity nobody wrote.
      {"1e-400 + 2j", 0, std::nullopt},
      {"-3 + 1e-400j", 0, std::nullopt},
      {"-3 + j1e-400", 0, std::nullopt},
      {"2e-400j", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::vector<words::Token> tokens = words::tokenize_text(c.text);
    const std::optional<WrittenComplex> read = read_written_complex(tokens, c.start);
    ASSERT_EQ(read.has_value(), c.parts.has_value()) << c.text;
    if (!read) continue;
    EXPECT_EQ(read->re, c.parts->re) << c.text;
    EXPECT_EQ(read->im, c.parts->im) << c.text;
    EXPECT_EQ(read->pair, c.parts->pair) << c.text;
    EXPECT_EQ(read->end, tokens.size()) << c.text;
  }
}

TEST(WrittenComplexPoints, EndsWhereTheNumberEnds) {
  const std::vector<words::Token> tokens = words::tokenize_text("-1 + 2j, T = 0.1");
  const std::optional<WrittenComplex> read = read_written_complex(tokens, 0);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(tokens[read->end].text, ",");
}

}  // namespace
}  // namespace ob::ask::written_complex_points
