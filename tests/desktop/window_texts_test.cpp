// What the window's pages compute for display: headlines, times, copied texts, column layouts,
// counts, and the fonts and icon built into the program.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/answer_card.h"
#include "app/central_column.h"
#include "app/input_card.h"
#include "app/overview_page.h"
#include "app/plain_text.h"
#include "app/styled_text.h"
#include "app/top_bar.h"
#include "app/widgets.h"
#include "app/window_start.h"
#include "bridge/model_table.h"
#include "embedded/font_sans_ttf.h"
#include "window_fixtures.h"

namespace window_texts_test {

using namespace window_test;

TEST(AnswerCard, HeadlineOfEachOutcome) {
  struct Case {
    const char* outcome;
    const char* headline;
  };
  for (const Case& c :
       {Case{"SOLVED", "Answer"}, Case{"NO_SOLUTION", "No admissible answer"},
        Case{"UNRECOGNIZED_FORMAT", "Not understood"}, Case{"AMBIGUOUS", "More than one reading"},
        Case{"OUT_OF_SCOPE", "Outside this model"}, Case{"MISSING_INPUT", "A value is missing"},
        Case{"INVALID_INPUT", "An input cannot be used"}, Case{"INTERNAL_ERROR", "Not computed"},
        Case{"NEEDS_INPUT", "Not computed"}, Case{"solved", "Not computed"}, Case{"", "Not computed"}}) {
    EXPECT_STREQ(outcome_headline(c.outcome), c.headline) << c.outcome;
  }
}

TEST(AnswerCard, TimeTaken) {
  struct Case {
    double ms;
    const char* text;
  };
  for (const Case& c :
       {Case{0.004, "0.00 ms"}, Case{0.4321, "0.43 ms"}, Case{0.999, "1.00 ms"}, Case{1.0, "1.0 ms"},
        Case{12.34, "12.3 ms"}, Case{99.96, "100.0 ms"}, Case{100.0, "100 ms"}, Case{2500.4, "2500 ms"},
        Case{std::numeric_limits<double>::quiet_NaN(), "NaN ms"}}) {
    EXPECT_EQ(elapsed_text(c.ms), c.text) << c.ms;
  }
}

TEST(AnswerCard, CopiesEveryDigitAndTheUnit) {
  ResultRow row{"t", "time", "0.123457", "0.1234567890123", "s"};
  EXPECT_EQ(copy_text(row), "0.1234567890123 s");
  row.unit.clear();
  EXPECT_EQ(copy_text(row), "0.1234567890123");
}

TEST(AnswerCard, LongValuesAreCutForDisplayOnly) {
  const std::string exact(1500, '7');
  EXPECT_EQ(displayed_value(exact), exact);
  EXPECT_EQ(displayed_value(exact + "8"), exact + " \u2026");
  // The limit counts characters, not bytes, and a cut never splits a character.
  std::string omegas;
  for (int i = 0; i < 1500; ++i) omegas += "\u03c9";
  EXPECT_EQ(displayed_value(omegas), omegas);
  const std::string greek = std::string(1499, '1') + "\u03c9\u03c9";
  EXPECT_EQ(displayed_value(greek), std::string(1499, '1') + "\u03c9 \u2026");
}

// A complex number is shown whole: the blanks around the sign of its imaginary part do not
// break a line; other blanks still do.
TEST(AnswerCard, AComplexNumberIsNeverBrokenBetweenItsParts) {
  const std::string nb = "\u00A0";
  struct Case {
    const char* value;
    std::string shown;
  };
  const Case cases[] = {
      {"-0.5 + 0.866025i", "-0.5" + nb + "+" + nb + "0.866025i"},
      {"[-1 - 2i, -1 + 2i]", "[-1" + nb + "-" + nb + "2i, -1" + nb + "+" + nb + "2i]"},
      {"1.5e-07 - 1e+06i", "1.5e-07" + nb + "-" + nb + "1e+06i"},
      {"s^2 + 2 s + 1", "s^2 + 2 s + 1"},  // no imaginary part
      {"3 + 4", "3 + 4"},
      {"[1, + 2i]", "[1, + 2i]"},
  };
  for (const Case& c : cases) EXPECT_EQ(displayed_value(c.value), c.shown) << c.value;
}

// However narrow the line, a value's line ends only after a whole entry of its list (never inside
// a number, nor after the minus of a complex number's sign): where its widest entry is wider than
// a line, the value is drawn just small enough for it to fit, and below the small text's size it
// overhangs the line instead.
TEST(AnswerCard, AValueBreaksOnlyBetweenTheEntriesOfItsList) {
  HeadlessGui gui;
  ImFont* bold = font(FontFamily::Bold, 19.0f);
  const float least = bold->FontSize * kSmallEm / 19.0f;
  const auto width_at = [&](float size, std::string_view text) {
    return bold->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
  for (const char* value : {"[-0.5 - 0.866025i, -0.5 + 0.866025i, -12.25 + 3.5i]",
                            "[0.869933, 0.933851 - 0.0519043i, 0.933851 + 0.0519043i]",
                            "[[1.23457e-05 - 1.23457e-05i, 2], [3, -4.5e+12 + 0.5i]]", "-0.719978"}) {
    const std::string shown = displayed_value(value);
    for (float width = 40.0f; width < 700.0f; width += 7.0f) {
      const TextRun run = value_run(shown, 0, width);
      EXPECT_LE(run.size, bold->FontSize) << value;
      EXPECT_GE(run.size, least) << value;
      for (std::string_view line : wrapped_lines(run, width)) {
        EXPECT_TRUE(line.ends_with(",") || line.ends_with("]") || line == shown) << width << ": " << line;
        if (run.size > least) {
          EXPECT_LE(width_at(run.size, line), width + 0.01f) << width << ": " << line;
        }
      }
    }
  }
  // The closed-loop poles of a discrete LQR at the narrowest window: each pole on a line of its
  // own, drawn a little smaller than 19 points.
  const std::string poles = displayed_value("[0.869933, 0.933851 - 0.0519043i, 0.933851 + 0.0519043i]");
  const std::string pole = displayed_value("0.933851 - 0.0519043i,");
  const float narrow = 0.95f * width_at(bold->FontSize, pole);
  const TextRun run = value_run(poles, 0, narrow);
  EXPECT_LT(run.size, bold->FontSize);
  EXPECT_EQ(wrapped_lines(run, narrow),
            (std::vector<std::string_view>{"[0.869933,", pole, displayed_value("0.933851 + 0.0519043i]")}));
}

TEST(PageLayout, CentralColumn) {
  struct Case {
    float available, width, indent;
  };
  for (const Case& c : {Case{1500, 1180, 160}, Case{900, 886, 7}, Case{100, 86, 7}, Case{1194, 1180, 7},
                        Case{1195, 1180, 7.5f}}) {
    const ColumnLayout layout = column_layout(c.available);
    EXPECT_FLOAT_EQ(layout.width, c.width) << c.available;
    EXPECT_FLOAT_EQ(layout.indent, c.indent) << c.available;
  }
}

TEST(PageLayout, ColumnsOfInputsAndTopics) {
  EXPECT_EQ(input_columns(659), 1);
  EXPECT_EQ(input_columns(660), 2);
  EXPECT_EQ(input_columns(700), 2);
  EXPECT_EQ(input_columns(990), 3);
  EXPECT_EQ(input_columns(4000), 3);
  EXPECT_EQ(input_columns(std::nanf("")), 1);
  EXPECT_EQ(topic_columns(700), 1);
  EXPECT_EQ(topic_columns(720), 2);
  EXPECT_EQ(topic_columns(1100), 3);
  EXPECT_EQ(topic_columns(0), 1);
}

TEST(Counts, OverviewAndAbout) {
  const std::vector<IndexModel>& index = model_index();
  const IndexModel* model = find_index_model(index, kOwnModelId);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(overview_counts_line(*model), "97 capabilities in 16 topics \u00B7 version 1.0.0");
  EXPECT_EQ(about_counts_line(index),
            "97 capabilities in 16 topics (model version 1.0.0). The app with every OMBRIX model is at "
            "https://ombrix.example.");
  IndexModel other{"m2", "Two", "",
                   "",   "2.0", {IndexTopic{"t", {{"k1", "K1", "procedure"}, {"k2", "K2", "procedure"}}}}};
  IndexModel twice = other;
  twice.topics.push_back(twice.topics[0]);  // a key listed under two topics counts twice
  EXPECT_EQ(overview_counts_line(twice), "4 capabilities in 2 topics \u00B7 version 2.0");
  EXPECT_EQ(about_counts_line({*model, other}), "2 models, 99 capabilities.");
}

TEST(Theme, StartsFromTheCommandLineValue) {
  EXPECT_TRUE(start_dark("dark"));
  EXPECT_FALSE(start_dark("light"));
  EXPECT_FALSE(start_dark("Dark"));
  EXPECT_FALSE(start_dark(std::nullopt));
  EXPECT_STREQ(theme_button_text(true), "\u2600 Light");
  EXPECT_STREQ(theme_button_text(false), "\u263E Dark");
}

TEST(Theme, SwitchingBackLeavesTheStyleAsItWas) {
  HeadlessGui gui;
  apply_theme(true);
  const ImGuiStyle dark = ImGui::GetStyle();
  auto same_colours = [&] {
    return std::memcmp(dark.Colors, ImGui::GetStyle().Colors, sizeof dark.Colors) == 0;
  };
  apply_theme(false);
  EXPECT_FALSE(same_colours());
  apply_theme(true);
  EXPECT_TRUE(same_colours());
  EXPECT_EQ(ImGui::GetStyle().ItemSpacing.x, 8.0f);
  EXPECT_EQ(ImGui::GetStyle().ItemSpacing.y, 7.0f);
}

TEST(Fonts, EmSizesBecomeLineHeightsOfTheFace) {
  // DejaVu Sans: ascent 1901 and descent 483 units of a 2048-unit em.
  EXPECT_NEAR(line_height_for_em(font_sans_ttf(), 14.5f), 14.5f * 2384.0f / 2048.0f, 1e-4);
  EXPECT_EQ(line_height_for_em("not a font", 14.5f), 0.0f);
}

TEST(Fonts, FamiliesCoverTheTextsOfThePages) {
  HeadlessGui gui;
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  EXPECT_EQ(ImGui::GetIO().FontDefault, body);
  EXPECT_NEAR(body->FontSize, line_height_for_em(font_sans_ttf(), kBodyEm), 1e-4);
  for (FontFamily family : {FontFamily::Proportional, FontFamily::Bold, FontFamily::Monospace,
                            FontFamily::Math, FontFamily::MathItalic, FontFamily::MathBold}) {
    ImFont* f = font(family, 14.5f);
    // The theme button's sun and moon, the ellipsis of long values, a Greek letter, the
    // middle dot and the em dash of the choice lists.
    for (ImWchar c : {0x2600, 0x263E, 0x2026, 0x03C9, 0x00B7, 0x2014, 0x2191, 0x2022}) {
      EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << std::hex << c;
    }
  }
  // A size that was not baked gets the family's nearest.
  EXPECT_EQ(font(FontFamily::Bold, 23.9f), font(FontFamily::Bold, 24.0f));
}

TEST(Fonts, TypedCharactersTheFacesHaveAreBakedWhenFirstSeen) {
  HeadlessGui gui;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  const ImFont* heading = font(FontFamily::Bold, kHeadingEm);
  // Cyrillic, the euro sign and a Georgian letter (in DejaVu Sans only); U+4E2D is in no face.
  const ImWchar typed[] = {0x0416, 0x20AC, 0x10D0};
  for (ImWchar c : typed) ASSERT_EQ(body->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  EXPECT_FALSE(bake_pending_fonts(atlas));  // nothing wanted: no bake
  want_glyphs("Ж€ ა 中 abc");
  ASSERT_TRUE(bake_pending_fonts(atlas));
  EXPECT_TRUE(atlas.IsBuilt());
  // Baked in place: the fonts keep their addresses, and every family and size has the glyphs.
  EXPECT_EQ(font(FontFamily::Proportional, kBodyEm), body);
  EXPECT_EQ(font(FontFamily::Bold, kHeadingEm), heading);
  for (ImWchar c : typed) {
    EXPECT_NE(body->FindGlyphNoFallback(c), nullptr) << std::hex << c;
    EXPECT_NE(heading->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  }
  EXPECT_NE(body->FindGlyphNoFallback(0x2600), nullptr);  // what was baked before stays
  EXPECT_EQ(body->FindGlyphNoFallback(0x4E2D), nullptr);
  // Seen once: the same text again, or a character in no face, bakes nothing.
  want_glyphs("Ж€ ა 中 abc");
  EXPECT_FALSE(bake_pending_fonts(atlas));
}

TEST(AskBox, TheHintsExampleIsAnsweredByTheModel) {
  EXPECT_NE(std::string(kAskHint).find(kAskExample), std::string::npos);
  const AskOutcome outcome = ask(kAskExample);
  const auto* prefill = std::get_if<AskPrefill>(&outcome);
  ASSERT_NE(prefill, nullptr);
  EXPECT_TRUE(prefill->answered);
  EXPECT_EQ(prefill->hit.key, "ctrl_settling_time");
}

TEST(Widgets, WrappedLinesBreakAtBlanksNeverInsideANumberOrAnAddress) {
  HeadlessGui gui;
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  const auto width_of = [body](std::string_view text) {
    return body->CalcTextSizeA(body->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
  struct Case {
    std::string text;
    std::string fits;  // the region is as wide as this text and a little of the next word
    std::vector<std::string_view> lines;
  };
  const std::vector<Case> cases = {
      {"runs from 0.25 to 1.75 seconds", "runs from 0.25 to 1.", {"runs from 0.25 to", "1.75 seconds"}},
      {"mail support@ombrix.example today",
       "support@ombrix.example to",
       {"mail", "support@ombrix.example", "today"}},
      {"one\ntwo three", "one two three", {"one", "two three"}},
      {"a,b;c!d?e", "a,b;c", {"a,b;c", "!d?e"}},  // a word wider than the line breaks between characters
      // A word wider than the line breaks after a hyphen or dash, its pieces filling the lines.
      {"First-order-plus-dead-time fit", "First-order-plus-dead-", {"First-order-plus-dead-", "time fit"}},
      {"fit first-order-plus-dead-time", "fit first-order-plus-", {"fit first-order-plus-", "dead-time"}},
      {"Cohen\u2013Coon\u2013tuning rules",
       "Cohen\u2013Coon\u2013tu",
       {"Cohen\u2013Coon\u2013", "tuning rules"}},
      // A leading minus is no break point: the word is cut at the last character that fits.
      {"-1234567890", "-12345", {"-12345", "67890"}},
      // A word that fits on a line of its own moves there whole, hyphens and all.
      {"a pole-zero map", "a pole-zer", {"a", "pole-zero", "map"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrapped_lines(c.text, body, width_of(c.fits) + 1.0f), c.lines) << c.text;
  }
  EXPECT_EQ(wrapped_lines("", body, 100.0f), std::vector<std::string_view>{""});
}

TEST(Widgets, UpperCasesWithTheFullMappings) {
  EXPECT_EQ(upper_case("Control Systems \u00B7 stra\u00DFe"), "CONTROL SYSTEMS \u00B7 STRASSE");
  EXPECT_EQ(upper_case("\u03c9"), "\u03a9");
}

TEST(WindowStart, OptionsWithTheBuiltInIcon) {
  const WindowOptions options = window_options();
  EXPECT_EQ(options.title, "OMBRIX Control Systems");
  EXPECT_EQ(options.app_id, "ombrix-control-systems");
  EXPECT_EQ(options.width, 1320);
  EXPECT_EQ(options.height, 860);
  EXPECT_EQ(options.min_width, 760);
  EXPECT_EQ(options.min_height, 520);
  ASSERT_TRUE(options.icon);
  EXPECT_EQ(options.icon->width, 256);
  EXPECT_EQ(options.icon->height, 256);
  EXPECT_EQ(options.icon->pixels.size(), 256u * 256u * 4u);
  EXPECT_FALSE(decode_png("not a png"));
}

TEST(PlainText, ScriptGroupsShowWithoutTheirBraces) {
  const std::pair<const char*, const char*> cases[] = {
      {"Mapping an s-plane pole to the z-plane (z = e^{sT})",
       "Mapping an s-plane pole to the z-plane (z = e^(sT))"},
      {"K e^{-theta s}/(tau s + 1)", "K e^(-theta s)/(tau s + 1)"},
      {"x_{k+1} = A x_k", "x_(k+1) = A x_k"},
      {"K = (R + B^T P B)^{-1} B^T P A", "K = (R + B^T P B)^(-1) B^T P A"},
      {"x^{2} and \u03C9_{\u03B8}", "x^2 and \u03C9_\u03B8"},  // one character needs no parentheses
      {"e^{x_{k}}", "e^(x_k)"},                                // nested groups
      {"e^{a_{k+1}}", "e^(a_(k+1))"},
      {"(1 - z^{-1}) Z{G(s)/s}", "(1 - z^(-1)) Z{G(s)/s}"},  // a brace that groups no script stays
      {"e^{unclosed", "e^{unclosed"},
      {"a^{}", "a^()"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(plain_text(text), plain) << text;
}

TEST(PlainText, NoTitleOrPurposeOfTheModelShowsScriptBraces) {
  const ModelDocument* document = document_of(kOwnModelId);
  ASSERT_NE(document, nullptr);
  for (const auto& [key, cap] : document->caps) {
    for (const std::string& text : {cap.name, cap.purpose}) {
      const std::string plain = plain_text(text);
      EXPECT_EQ(plain.find("^{"), std::string::npos) << key << ": " << plain;
      EXPECT_EQ(plain.find("_{"), std::string::npos) << key << ": " << plain;
    }
  }
}

}  // namespace window_texts_test
