// The value readers, value texts and wording that every figure's titles and captions use.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure_fixture.h"
#include "figures/document/number_forms.h"
#include "figures/document/text_width.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"
#include "json/reader.h"

namespace ob::figures {
namespace {

// Takes the value without a check, so the texts given here must be readable JSON; the cases
// refused below are refused by the value readers.
json::Value parsed(std::string_view text) {
  return json::read(text).value();
}

TEST(FigureTexts, CutsByCharactersNotBytes) {
  const std::string seventy(70, 'a');
  // The dots count towards the limit: 59 letters and three dots make 62. A text of exactly 62
  // stays whole.
  EXPECT_EQ(fig_truncate_text(seventy, 62), std::string(59, 'a') + "...");
  EXPECT_EQ(fig_truncate_text(std::string(62, 'a'), 62), std::string(62, 'a'));
  // Seven characters would be kept, "abcd" and three blanks, and the blanks are then dropped.
  EXPECT_EQ(fig_truncate_text("abcd    efghijkl", 10), "abcd...");  // blanks before the dots go
  EXPECT_EQ(fig_truncate_text("ωωωωωωωωωωωω", 10), "ωωωωωωω...");   // two-byte characters count once
  EXPECT_EQ(fig_tail_text("orange", 6), "orange");
  // A tail cut marks its start with two dots, which leaves four of the six characters for the end
  // of the text.
  EXPECT_EQ(fig_tail_text("oranges", 6), "..nges");
}

TEST(FigureTexts, ReadsNumbersMatricesAndComplexValues) {
  EXPECT_EQ(fig_json_numbers(parsed("[1, 2.5]").items()), (std::vector<double>{1, 2.5}));
  // One unusable entry refuses the whole list, and a number in quotes is not converted. An empty
  // list is a valid result and not a failure.
  EXPECT_FALSE(fig_json_numbers(parsed("[1, null]").items()));
  EXPECT_FALSE(fig_json_numbers(parsed("[1, \"2\"]").items()));
  EXPECT_EQ(fig_json_numbers(parsed("[]").items()), std::vector<double>{});
  // Too large for a double, so there is no finite number to return.
  EXPECT_FALSE(fig_json_numbers(parsed("[1e999]").items()));

  EXPECT_EQ(fig_json_matrix(parsed("[[1]]")), (Rows{{1}}));
  // No rows, a text entry, rows of unequal length, an empty row and a bare number are all refused.
  for (const char* bad : {"[]", "[[\"1\"]]", "[[1,2],[3]]", "[[]]", "3"})
    EXPECT_FALSE(fig_json_matrix(parsed(bad))) << bad;
  // Left without its closing bracket, so that the same text can be ended after 40 rows or extended
  // to 41.
  std::string forty = "[";
  std::string row = "[";
  for (int c = 0; c < 40; ++c) row += (c ? ",1" : "1");
  row += "]";
  for (int r = 0; r < 40; ++r) forty += (r ? "," : "") + row;
  EXPECT_TRUE(fig_json_matrix(parsed(forty + "]")));
  // 40 rows of 40 are accepted and one more row is refused, which pins the limit from both sides.
  EXPECT_FALSE(fig_json_matrix(parsed(forty + "," + row + "]")));

  // A plain number reads as a complex value with imaginary part 0, while an object needs both
  // parts as numbers.
  EXPECT_EQ(fig_json_complex(parsed("2")), (std::pair{2.0, 0.0}));
  EXPECT_EQ(fig_json_complex(parsed(R"({"re": 0.5, "im": -2})")), (std::pair{0.5, -2.0}));
  EXPECT_FALSE(fig_json_complex(parsed(R"({"re": 0.5, "im": null})")));
  EXPECT_FALSE(fig_json_complex(parsed(R"({"re": 0.5})")));
  // The sign of the imaginary part becomes the operator, a coefficient of 1 is written out, and a
  // zero imaginary part is left off.
  EXPECT_EQ(fig_complex_text(-1, 1), "-1 + 1i");
  EXPECT_EQ(fig_complex_text(0.5, -2), "0.5 - 2i");
  EXPECT_EQ(fig_complex_text(3, 0), "3");
}

TEST(FigureTexts, ShortTextsOfValuesAndInputs) {
  EXPECT_EQ(fig_input_value_text(parsed("true")), "yes");
  EXPECT_EQ(fig_input_value_text(parsed("false")), "no");
  EXPECT_EQ(fig_input_value_text(parsed("\"stable\"")), "stable");
  // Long and empty texts give nothing, and neither does a number: this reader takes only booleans
  // and short texts.
  EXPECT_FALSE(fig_input_value_text(parsed("\"" + std::string(49, 'x') + "\"")));
  EXPECT_FALSE(fig_input_value_text(parsed("\"\"")));
  EXPECT_FALSE(fig_input_value_text(parsed("3")));

  // The ".0" keeps a floating value apart from an integer of the same size.
  EXPECT_EQ(fig_json_scalar_text(core::InputValue::floating(2)), "2.0");
  EXPECT_EQ(fig_json_scalar_text(core::InputValue::integer(-7)), "-7");
  EXPECT_EQ(fig_json_scalar_text(core::InputValue::boolean(true)), "true");
  // Arrays and an unset value have no scalar text.
  EXPECT_FALSE(fig_json_scalar_text(core::InputValue::array(parsed("[1, 2]").items())));
  EXPECT_FALSE(fig_json_scalar_text(core::InputValue()));
}

TEST(FigureTexts, NumberWithUnit) {
  struct Case {
    const char* text;
    bool read;
    double number;
    const char* unit;
  };
  // An exponent counts only with digits after it: "1e3kg" is 1000 kg, but "1e" is 1 with the unit
  // e. Both the ASCII hyphen and the sign U+2212 are read as minus. What follows the number must
  // look like a unit, so ".3", "/x", "(m)" and "^2" refuse the whole text.
  const Case cases[] = {
      {"2.5 m", true, 2.5, "m"},
      {"\u22123", true, -3, ""},
      {"1e3kg", true, 1000, "kg"},
      {"1e", true, 1, "e"},
      {" \t−2.5e-3 rad ", true, -0.0025, "rad"},
      {"+.5", true, 0.5, ""},
      {"2/x", false, 0, ""},
      {".", false, 0, ""},
      {"1.2.3", false, 0, ""},
      {"5 (m)", false, 0, ""},
      {"inf", false, 0, ""},
      {"-", false, 0, ""},
      {"1e999", false, 0, ""},
      {"3 ^2", false, 0, ""},
  };
  for (const Case& c : cases) {
    const auto got = fig_number_with_unit(c.text);
    // An ASSERT and not an EXPECT, because the lines below read through got.
    ASSERT_EQ(got.has_value(), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(got->first, c.number) << c.text;
    EXPECT_EQ(got->second, c.unit) << c.text;
  }
}

TEST(FigureWording, LabelsCapitalisationAndTitles) {
  const AnswerValues values = {{"y", "V", "output samples", parsed("[1, 2, 3]")},
                               {"wn", "rad/s", "natural frequency", parsed("3.162")},
                               {"n", "1", "", parsed("2")},
                               {"long", "s", std::string(60, 'm'), parsed("1")}};
  // The index counts from 0 and the label from 1, so 2 becomes entry 3.
  EXPECT_EQ(fig_output_label(values, {"y", 2}), "Output samples, entry 3 (V)");
  EXPECT_EQ(fig_output_label(values, {"wn", std::nullopt}), "Natural frequency (rad/s)");
  // A unit of "1" stands for no dimension and is not shown.
  EXPECT_EQ(fig_output_label(values, {"n", std::nullopt}), "n") << "a symbol keeps its case";
  EXPECT_EQ(fig_output_label(values, {"missing", std::nullopt}), "missing");
  // Only the meaning is cut, to 45 letters and three dots; the unit follows in full.
  EXPECT_EQ(fig_output_label(values, {"long", std::nullopt}), "M" + std::string(44, 'm') + "... (s)");

  // A text that starts with a formula or a symbol keeps its case.
  const std::pair<const char*, const char*> capitalized[] = {
      {"ßeta", "SSeta"},
      {"", ""},
      {"natural frequency", "Natural frequency"},
      {"gain, entry 1", "Gain, entry 1"},
      {"s^2 + 2 sigma s + wn^2", "s^2 + 2 sigma s + wn^2"},
      {"w_n of the loop", "w_n of the loop"},
      {"x1 at the end", "x1 at the end"},
      {"p(1) must be positive", "p(1) must be positive"},
  };
  // The capital of the first letter can be longer than the letter itself: "ß" becomes "SS".
  for (const auto& [text, expected] : capitalized) EXPECT_EQ(fig_capitalize(text), expected) << text;
  const std::pair<const char*, const char*> decapitalized[] = {
      {"Gain margin", "gain margin"}, {"Kp value", "kp value"}, {"DC gain", "DC gain"},
      {"KP value", "KP value"},       {"K value", "K value"},   {"Z2 value", "Z2 value"},
      {"1st pole", "1st pole"}};
  // Only a capital followed by a small letter is lowered, so "Kp" changes while "DC", "K" and "Z2"
  // stay as they are.
  for (const auto& [text, expected] : decapitalized) EXPECT_EQ(fig_decapitalize(text), expected) << text;

  EXPECT_EQ(fig_strip_parenthetical("Gain margin (dB)"), "Gain margin");
  // Only the last parenthetical goes, together with the blank before it; one that is never closed
  // stays.
  EXPECT_EQ(fig_strip_parenthetical("f (x) (dB)"), "f (x)");
  EXPECT_EQ(fig_strip_parenthetical("Rate (per second"), "Rate (per second");
  EXPECT_EQ(fig_strip_parenthetical(" (x)"), "");

  // A name inside the title keeps the case its meaning is written with: a name its capital, a
  // plain word its small letter, whatever a label opening with it made of it.
  EXPECT_EQ(fig_computed_title("natural frequency"), "The computed natural frequency");
  EXPECT_EQ(fig_computed_title("Kalman gain"), "The computed Kalman gain");
  EXPECT_EQ(fig_computed_title("state-feedback gain"), "The computed state-feedback gain");
  // A meaning that already opens with the article does not get a second one and takes the other
  // wording. "The" with nothing after it counts as a plain name.
  EXPECT_EQ(fig_computed_title("The phase margin"), "The phase margin, as computed");
  EXPECT_EQ(fig_computed_title("DC gain"), "The computed DC gain");
  EXPECT_EQ(fig_computed_title("the end"), "The end, as computed");
  EXPECT_EQ(fig_computed_title("The"), "The computed The");
  const AnswerValues gains{{"gain", "", "steady Kalman gain", test::number_json(0.5)},
                           {"K", "", "state-feedback gain (row)", test::number_json(2.0)}};
  // Label and name both drop "(row)"; only the label gets a capital.
  EXPECT_EQ(fig_output_label(gains, {"K", std::nullopt}), "State-feedback gain");
  EXPECT_EQ(fig_output_name(gains, {"K", std::nullopt}), "state-feedback gain");
  EXPECT_EQ(fig_output_name(gains, {"gain", std::nullopt}), "steady Kalman gain");

  EXPECT_EQ(fig_output_ref_text({"K", 0}), "K[1]");
  EXPECT_EQ(fig_output_ref_text({"K", std::nullopt}), "K");
}

// A title names its quantities in words: what a meaning adds about its quantity (a default, a
// shape, a condition, the order of its coefficients) stays out of it; a unit and a formula's own
// parentheses stay in.
TEST(FigureWording, QuantitiesAreNamedInWords) {
  // A parenthetical that holds a unit stays, as in "(rad/s)", unless a comma before it has already
  // ended the name. Brackets that belong to a formula, as in G(s), stay too.
  const std::pair<const char*, const char*> named[] = {
      {"Kalman gain (column)", "Kalman gain"},
      {"loop gain (default 1)", "loop gain"},
      {"state matrix (stable, n x n)", "state matrix"},
      {"desired characteristic polynomial (n+1 coefficients, highest power first)",
       "desired characteristic polynomial"},
      {"denominator in z, highest power first", "denominator in z"},
      {"denominator [a2, a1, a0]", "denominator"},
      {"phase in degrees, [-180, 0]", "phase in degrees"},
      {"settling band: 2% (default) or 5%", "settling band"},
      {"integral gain Kp / Ti; 0.0 for the P row", "integral gain Kp / Ti"},
      {"steady-state (DC) gain", "steady-state gain"},
      {"imaginary part of the pole, >= 0 (rad/s)", "imaginary part of the pole"},
      {"zero corner frequency (rad/s)", "zero corner frequency (rad/s)"},
      {"percent overshoot (%)", "percent overshoot (%)"},
      {"numerator of G(s)", "numerator of G(s)"},
      {"K - y(t)", "K - y(t)"},
      {"gain (unclosed", "gain (unclosed"},
  };
  for (const auto& [meaning, words] : named) EXPECT_EQ(fig_name_in_words(meaning), words) << meaning;

  const AnswerValues values = {{"L", "", "Kalman gain (column)", parsed("[1.7, 1]")},
                               {"m", "", "|G(jw)|", parsed("[1, 2]")},
                               {"p", "", "the complex pole (positive imaginary part)", parsed("[1, 2]")},
                               {"y", "", "output at sample k", parsed("1")},
                               {"K", "", "", parsed("[1, 2]")}};
  // The article is put before a worded meaning, but not before a formula such as |G(jw)| and not
  // twice before "the complex pole". Without a meaning the symbol and its index are used.
  const std::pair<OutputRef, const char*> outputs[] = {
      {{"L", 0}, "entry 1 of the Kalman gain"},
      {{"m", 1}, "entry 2 of |G(jw)|"},
      {{"p", 0}, "entry 1 of the complex pole"},
      {{"y", std::nullopt}, "output at sample k"},
      {{"K", 1}, "K[2]"},
  };
  for (const auto& [ref, words] : outputs) EXPECT_EQ(fig_output_words(values, ref), words) << ref.symbol;
}

// Texts cut by their drawn width in the figure faces: "i" is narrow and "W" wide in the sans
// faces, every character is one width in the mono face.
TEST(FigureTextWidth, CutsByDrawnWidthNotByCharacters) {
  EXPECT_LT(fig_text_width("iiii", TextFace::Sans, 15), fig_text_width("WWWW", TextFace::Sans, 15));
  EXPECT_LT(fig_text_width("abc", TextFace::Sans, 15), fig_text_width("abc", TextFace::Bold, 15));
  EXPECT_DOUBLE_EQ(fig_text_width("iiii", TextFace::Mono, 15), fig_text_width("WWWW", TextFace::Mono, 15));
  // At size 2048 the result is 1114, so the letter is about 0.54 em wide.
  EXPECT_DOUBLE_EQ(fig_text_width("\u03b6", TextFace::Sans, 2048), 1114) << "a Greek letter from the table";
  EXPECT_DOUBLE_EQ(fig_text_width("\u4e00", TextFace::Sans, 10), 10) << "a glyph the faces lack: one em";

  // Rooms are measured with the same function and not written as pixels, so these cases hold for
  // whatever widths the faces have.
  const double room = fig_text_width("WWWW", TextFace::Sans, 15);
  EXPECT_EQ(fig_fit_text("iiiiiiii", TextFace::Sans, 15, room), "iiiiiiii") << "eight narrow letters fit";
  const std::string cut = fig_fit_text("WWWWWW", TextFace::Sans, 15, room);
  EXPECT_TRUE(cut.ends_with("\u2026")) << cut;
  EXPECT_LE(fig_text_width(cut, TextFace::Sans, 15), room);
  // The room holds six characters: five of the text and the ellipsis. Three of those five are
  // blanks, which leaves "ab".
  EXPECT_EQ(fig_fit_text("ab   cdefghijklmnop", TextFace::Mono, 10,
                         fig_text_width("ab   \u2026", TextFace::Mono, 10)),
            "ab\u2026")
      << "white space before the cut is dropped";
  // An empty result tells the caller that nothing could be drawn.
  EXPECT_EQ(fig_fit_text("abc", TextFace::Sans, 15, 1), "") << "not even the ellipsis fits";
  // The ending is kept whole and the shortening falls on the meaning alone.
  EXPECT_EQ(fig_fit_text_keeping_end("a long meaning", ", entry 2", TextFace::Bold, 15,
                                     fig_text_width("a l\u2026, entry 2", TextFace::Bold, 15)),
            "a l\u2026, entry 2");
}

// A number shortened to fit is a correct rounding of it: fewer characters come from the plain form
// and the short exponent first, then from fewer digits, never below the caller's floor.
TEST(FigureValueTexts, NumbersShortenWithoutLosingTheirLeadingDigits) {
  struct Case {
    double value;
    int most;
    int fewest;
    std::size_t characters;  // room, in DejaVu Sans Mono characters
    const char* fitted;
  };
  // 13132 in four characters gives nothing, because even "1.3e4" needs five and fewer than two
  // digits are not allowed. 0.000694 loses one digit at a time as the room shrinks, 6.94e-4,
  // 6.9e-4, 7e-4, and reaches the last only where the floor is 1.
  const Case cases[] = {
      {1.3132e20, 4, 2, 9, "1.313e20"},
      {13132, 4, 2, 5, "13132"},
      {13132, 4, 2, 4, ""},
      {-5464.54, 3, 2, 8, "-5465"},
      {-5464.54, 3, 2, 1, ""},
      {-1311.6, 3, 2, 6, "-1312"},
      {1.5e100, 4, 2, 7, "1.5e100"},
      {-2.5e-100, 4, 2, 9, "-2.5e-100"},
      {0.000694, 3, 2, 7, "6.94e-4"},
      {0.000694, 3, 2, 6, "6.9e-4"},
      {0.000694, 3, 1, 4, "7e-4"},
      {19999.9, 4, 2, 5, "20000"},
      {123456.7, 3, 2, 6, "123457"},
      {123456.7, 3, 2, 5, "1.2e5"},
      {-0.03, 3, 1, 4, ""},
      {0.01, 3, 2, 4, "0.01"},
      // Said exactly by the short exponent, never also plainly: one figure writes it one way.
      {1e9, 4, 2, 12, "1e9"},
      {-2e12, 4, 2, 14, "-2e12"},
      // Plainly only where that is no longer than the exponent form with all its digits.
      {6591673732, 4, 2, 12, "6.592e9"},
      {13802368, 4, 2, 12, "1.38e7"},
      {-1234567.4, 4, 2, 12, "-1234567"},
  };
  for (const Case& c : cases) {
    // In the mono face a row of zeros is as wide as any text of the same length, so the room can
    // be given in characters.
    const double room = fig_text_width(std::string(c.characters, '0'), TextFace::Mono, 10);
    EXPECT_EQ(fig_fit_number(c.value, c.most, c.fewest, TextFace::Mono, 10, room), c.fitted)
        << c.value << " in " << c.characters << " characters";
  }
  EXPECT_EQ(fig_short_exponent("1.313e+04"), "1.313e4");
  EXPECT_EQ(fig_short_exponent("-2e-05"), "-2e-5");
  // The plus sign and leading zeros go, but an exponent of zero keeps one digit.
  EXPECT_EQ(fig_short_exponent("1e+00"), "1e0");
  EXPECT_EQ(fig_short_exponent("24.8"), "24.8");
}

// Values named side by side take four digits, or as many more as write every two different
// ones differently; equal values may read alike.
TEST(FigureValueTexts, ValuesNamedSideBySideAreToldApart) {
  struct Case {
    std::vector<double> values;
    int digits;
  };
  // With four digits 0.99996 and 0.99999 both round to 1; the fifth tells them apart. 1.00000125
  // needs seven digits to differ from 1. Seventeen digits are enough to separate any two doubles,
  // even the two neighbours at 1e300.
  const Case cases[] = {
      {{0.5125, 1.75}, 4},
      {{0.99996, 0.99999}, 5},
      {{1, 1.0001, 1.00000125}, 7},
      {{2.5, 2.5, 3}, 4},
      {{1e300, std::nextafter(1e300, 2e300)}, 17},
      {{-1.23451e-7, -1.23459e-7}, 5},
  };
  for (const Case& c : cases) {
    const int digits = fig_digits_telling_apart(c.values);
    EXPECT_EQ(digits, c.digits) << c.values.front();
    // Compares neighbours in the list as the figures would write them, skipping equal values,
    // which are meant to read alike.
    for (std::size_t i = 0; i + 1 < c.values.size(); ++i) {
      if (c.values[i] == c.values[i + 1]) continue;
      EXPECT_NE(fig_number(c.values[i], digits), fig_number(c.values[i + 1], digits)) << c.values[i];
    }
  }
}

}  // namespace
}  // namespace ob::figures
