// Points and vectors in the plane, and the object-valued answers drawn as bars: read from the
// answer and the typed inputs alone, without a solve.

#include "figures/drawers/plane_points.h"

#include <gtest/gtest.h>

#include "figure_fixture.h"
#include "figures/drawers/value_bars.h"
#include "xml_check.h"

namespace ob::figures {
namespace plane_points_test {

using core::InputValue;

json::Value numbers(const std::vector<double>& xs) {
  json::Array items;
  for (const double x : xs) items.push_back(test::number_json(x));
  return json::Value::array(std::move(items));
}

json::Value rows_json(const std::vector<std::vector<double>>& rows) {
  json::Array items;
  for (const auto& row : rows) items.push_back(numbers(row));
  return json::Value::array(std::move(items));
}

// A matrix input written as the desktop sends it: rows of numbers as text.
InputValue matrix_text(std::size_t rows, std::size_t columns) {
  // Entry (r, c) is r + c, so 3 x 2 gives "[[0, 1], [1, 2], [2, 3]]". Read as points, the rows all
  // differ, and so no two dots of a figure share a place.
  std::string text = "[";
  for (std::size_t r = 0; r < rows; ++r) {
    text += r ? ", [" : "[";
    for (std::size_t c = 0; c < columns; ++c) text += (c ? ", " : "") + std::to_string(r + c);
    text += "]";
  }
  return InputValue::text(text + "]");
}

// A lone number, neither a vector nor a table of points. It is the default answer in
// plane_context, so that a test which passes only inputs gets its figure, or its refusal, from
// those inputs.
const AnswerValue kPlain{"n", "", "", test::number_json(1)};

FigureContext plane_context(core::RequestInputs inputs, AnswerValues values = {kPlain}) {
  return fig_make_context(test::fixture_pack(), "fig_plane", std::nullopt, std::move(values),
                          std::move(inputs));
}

// Counts the places where the part starts. The search resumes one character after each hit, so
// overlapping hits count too. Callers end a class name with its closing quote: class="obp-d" must
// not also count class="obp-d2".
std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The four coordinates of the dashed line, as written.
std::vector<std::string> dashed_line(const std::string& body) {
  // The search for the coordinates starts at the dash attribute, so the drawer has to write x1,
  // y1, x2 and y2 after it in the tag. Without a dashed line the result is empty, which callers
  // must check before indexing.
  const std::size_t at = body.find(R"(stroke-dasharray="6 4")");
  if (at == std::string::npos) return {};
  std::vector<std::string> coordinates;
  // The leading space makes the whole attribute name match, not the tail of a longer one. The
  // order fixes the indexes: 0 and 2 are the x values, 1 and 3 the y values.
  for (const char* name : {" x1=\"", " y1=\"", " x2=\"", " y2=\""}) {
    const std::size_t start = body.find(name, at) + std::string_view(name).size();
    coordinates.push_back(body.substr(start, body.find('"', start) - start));
  }
  return coordinates;
}

// A draft's body is only a fragment, so it is pushed into a list first and the finished SVG is
// checked. An empty fault text means well formed; otherwise the SVG is printed with the failure.
void expect_well_formed(const FigureDraft& draft) {
  FigureList figures;
  fig_push_figure("", "fig-plane", figures, draft);
  EXPECT_EQ(ob::test::xml_fault(figures.front().svg), "") << figures.front().svg;
}

// Two poles, two zeros, two polynomial coefficients, two breakaway points with their gains or two
// angles are lists of numbers: drawn as one vector they would read as a single point (-3, -1), a
// pole at -3 - 1j. Only the two components of one
// quantity (a gain row, a state or input vector) are vectors in the plane.
TEST(PlaneVectors, ListsOfRootsOrCoefficientsAreNoVectors) {
  const AnswerValue poles{"poles", "", "the closed-loop poles", numbers({-3, -1})};
  const AnswerValue zeros{"zeros", "", "Zeros", numbers({-2, 0.5})};
  const AnswerValue eigenvalues{"lambda", "", "eigenvalues of A", numbers({-1, -2})};
  const AnswerValue roots{"r", "", "roots of the characteristic polynomial", numbers({1, 2})};
  const AnswerValue gain{"K", "", "state-feedback gain (row)", numbers({4, 4})};
  const AnswerValue points{"points", "", "breakaway/break-in points, ascending", numbers({-5.449, -0.5505})};
  const AnswerValue gains{"gains", "", "gain K at each point", numbers({9.899, 0.101})};
  const AnswerValue angles{"angles_deg", "", "asymptote angles in degrees", numbers({90, 270})};
  // Two numbers, just like q below, yet den appears in no expected caption: the shape of an input
  // alone does not make it a vector.
  const InputValue den = InputValue::text("[1, 3]");
  const InputValue query = InputValue::text("[1, 2]");
  struct Case {
    core::RequestInputs inputs;
    AnswerValues values;
    const char* caption;  // nullptr: nothing drawn
  };
  // One vector alone is not drawn. With q and the poles only q counts, so nothing comes out;
  // replacing the zeros or the poles by a second true vector is what yields a figure. In the fifth
  // case q and K make two and the poles between them are passed over, and in the last K and x do
  // so without any input.
  const Case cases[] = {
      {{{"den", den}}, {poles, zeros}, nullptr},
      {{{"den", den}}, {eigenvalues, roots}, nullptr},
      {{{"den", den}}, {points, gains, angles}, nullptr},
      {{{"den", den}, {"q", query}}, {poles}, nullptr},
      {{{"den", den}, {"q", query}},
       {poles, gain},
       "Each vector drawn from the origin: q = (1, 2), K = (4, 4) (answers drawn bold)."},
      {{},
       {gain, poles, {"x", "", "state at time t", numbers({1, -1})}},
       "Each vector drawn from the origin: K = (4, 4), x = (1, -1) (answers drawn bold)."},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> drawn = fig_draw_plane_points(plane_context(c.inputs, c.values));
    EXPECT_EQ(drawn.has_value(), c.caption != nullptr) << (drawn ? drawn->caption : "");
    // EXPECT_EQ does not stop the test, so a wrong outcome above still gets here. Both conditions
    // are needed: one keeps an empty optional from being read, the other a null caption from being
    // compared.
    if (drawn && c.caption != nullptr) {
      EXPECT_EQ(drawn->caption, c.caption);
    }
  }
}

TEST(PlaneVectors, InputsFirstThenAnswersOfTheSameUnit) {
  // The inputs u and t below carry the same text, "[1, 0]", and no unit of their own. Only their
  // names differ, and that decides whether they may stand beside v, which is in "m".
  const AnswerValue v{"v", "m", "", numbers({3, 4})};
  const std::optional<FigureDraft> drawn =
      fig_draw_plane_points(plane_context({{"u", InputValue::text("[1, 0]")}}, {v}));
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->title, "The vectors in the plane");
  EXPECT_EQ(drawn->caption,
            "Each vector drawn from the origin: u = (1, 0), v = (3, 4) (answers drawn bold).");
  const std::size_t u_line = drawn->body.find(R"(<line class="obp-c4")");
  const std::size_t v_line = drawn->body.find(R"(<line class="obp-c2")");
  // Both finds must succeed before the positions are compared: npos is the largest size_t, so a
  // missing v line would pass the order check below.
  ASSERT_NE(u_line, std::string::npos);
  ASSERT_NE(v_line, std::string::npos);
  // SVG paints in document order, so the answer's line, written later, lies over the input's where
  // they cross.
  EXPECT_LT(u_line, v_line);
  EXPECT_NE(drawn->body.find(R"(<circle class="obp-d4")"), std::string::npos);
  expect_well_formed(*drawn);
  // An input vector of another unit drops out and leaves one vector: nothing.
  EXPECT_FALSE(fig_draw_plane_points(plane_context({{"t", InputValue::text("[1, 0]")}}, {v})));
}

TEST(PlaneVectors, ZeroVectorsAreNamedNotDrawn) {
  const AnswerValue p{"p", "m", "", numbers({0, 0})};
  const AnswerValue q{"q", "m", "", numbers({1, 2})};
  const AnswerValue r{"r", "m", "", numbers({2, 1})};
  // The zero vector does not count towards the two that a figure needs: p and q leave only q.
  // Adding r makes two, and only then is there a caption to name p in.
  EXPECT_FALSE(fig_draw_plane_points(plane_context({}, {p, q})));
  const std::optional<FigureDraft> drawn = fig_draw_plane_points(plane_context({}, {p, q, r}));
  ASSERT_TRUE(drawn);
  EXPECT_EQ(
      drawn->caption,
      "Each vector drawn from the origin: q = (1, 2), r = (2, 1) (answers drawn bold). Zero (not drawn): p.");
}

TEST(PlanePoints, WhichMatrixGivesThePoints) {
  struct Case {
    std::size_t rows;
    std::size_t columns;
    bool drawn;
  };
  // The row limits are tested from both sides: 3 and 400 rows are drawn, 2 and 401 are not. The 3
  // x 3 case has an accepted number of rows, so its refusal comes from the third column.
  for (const Case& c :
       std::vector<Case>{{3, 2, true}, {400, 2, true}, {2, 2, false}, {401, 2, false}, {3, 3, false}}) {
    const std::optional<FigureDraft> drawn =
        fig_draw_plane_points(plane_context({{"X", matrix_text(c.rows, c.columns)}}));
    // A fatal check, because the lines after it read the optional. A refusal that was expected
    // passes here and is skipped by the next line.
    ASSERT_EQ(drawn.has_value(), c.drawn) << c.rows << " x " << c.columns;
    if (!drawn) continue;
    EXPECT_EQ(drawn->title, "The points of X in the plane");
    EXPECT_EQ(occurrences(drawn->body, R"(<circle class="obp-d")"), c.rows);
  }
  // An edges input belongs to the network figure.
  EXPECT_FALSE(
      fig_draw_plane_points(plane_context({{"X", matrix_text(3, 2)}, {"E", InputValue::text("a b")}})));
}

TEST(PlanePoints, ClassesColourTheDotsWithALegendForFourAtMost) {
  std::vector<double> signs;
  // Even rows get 1 and odd rows -1, so 50 rows split into 25 dots of each colour, whichever class
  // takes the first one.
  for (std::size_t i = 0; i < 50; ++i) signs.push_back(i % 2 ? -1 : 1);
  const std::optional<FigureDraft> two =
      fig_draw_plane_points(plane_context({{"X", matrix_text(50, 2)}}, {{"y", "", "", numbers(signs)}}));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->caption, "The 50 rows of X as points (first column across, second up), coloured by y.");
  EXPECT_EQ(occurrences(two->body, R"(<circle class="obp-d")"), 25u);
  EXPECT_EQ(occurrences(two->body, R"(<circle class="obp-d2")"), 25u);
  EXPECT_NE(two->body.find(">y 1</text>"), std::string::npos);
  EXPECT_NE(two->body.find(">y -1</text>"), std::string::npos);

  // Six classes from a vector input: colours repeat after four, and there is no legend.
  const std::optional<FigureDraft> six = fig_draw_plane_points(
      plane_context({{"X", matrix_text(6, 2)}, {"q", InputValue::text("[1, 2, 3, 4, 5, 6]")}}));
  ASSERT_TRUE(six);
  EXPECT_NE(six->caption.find("coloured by q."), std::string::npos);
  // With four colours for six classes of one dot each, the fifth class takes the first colour
  // again: classes 1 and 5 make the two dots.
  EXPECT_EQ(occurrences(six->body, R"(<circle class="obp-d")"), 2u);
  EXPECT_EQ(occurrences(six->body, R"(class="obp-lt")"), 0u);
}

TEST(PlanePoints, SeparatingLineStarsAndSquares) {
  struct Case {
    std::string w;
    bool line;
    bool horizontal;
    bool vertical;
  };
  // With b = 0.5, "[1, -1]" gives the slanted line y = x + 0.5. "[0, 2]" gives 2y + 0.5 = 0, level
  // at y = -0.25, and "[2, 0]" gives the upright x = -0.25, where solving for y would divide by
  // zero. "[0, 0]" leaves 0.5 = 0, which no point satisfies, so neither the line nor its sentence
  // appears while the dots stay.
  for (const Case& c : std::vector<Case>{{"[1, -1]", true, false, false},
                                         {"[0, 2]", true, true, false},
                                         {"[2, 0]", true, false, true},
                                         {"[0, 0]", false, false, false}}) {
    const std::optional<FigureDraft> drawn = fig_draw_plane_points(plane_context(
        {{"X", matrix_text(3, 2)}, {"w", InputValue::text(c.w)}, {"b", InputValue::text("0.5")}}));
    ASSERT_TRUE(drawn) << c.w;
    const std::vector<std::string> line = dashed_line(drawn->body);
    ASSERT_EQ(!line.empty(), c.line) << c.w;
    EXPECT_EQ(drawn->caption.ends_with(" Line: where w.x + b = 0."), c.line) << c.w;
    EXPECT_EQ(occurrences(drawn->body, R"(class="obp-m")"), 0u) << "w is never a star";
    // Without a line the vector is empty, and the indexes below would read past its end.
    if (!c.line) continue;
    // The coordinates are compared as written text, so the two ends of a level or upright line
    // must be printed identically, not just nearly equal.
    EXPECT_EQ(line[1] == line[3], c.horizontal) << c.w;
    EXPECT_EQ(line[0] == line[2], c.vertical) << c.w;
  }

  const std::optional<FigureDraft> starred = fig_draw_plane_points(plane_context(
      {{"X", matrix_text(3, 2)}, {"q", InputValue::text("[0.5, 0.25]")}, {"S", matrix_text(20, 2)}},
      {kPlain, {"C", "", "", rows_json({{1, 2}, {3, 4}})}}));
  ASSERT_TRUE(starred);
  EXPECT_EQ(starred->caption,
            "The 3 rows of X as points (first column across, second up). Squares: C (2 points). Squares: S "
            "(20 points). "
            "Star: q = (0.5, 0.25).");
  // The 2 points of the answer C and the 20 rows of the input S share one class, hence 22 squares.
  EXPECT_EQ(occurrences(starred->body, R"(<rect class="obp-k")"), 22u);
  EXPECT_EQ(occurrences(starred->body, R"(<path class="obp-m")"), 1u);
  expect_well_formed(*starred);

  // Neither extra set can be used: the second row of C has one number, and S has 21 rows, one more
  // than the 20 drawn above. Each is dropped without a word in the caption, and the points of X
  // are still drawn.
  json::Array ragged{numbers({1, 2}), numbers({3})};
  const std::optional<FigureDraft> plain =
      fig_draw_plane_points(plane_context({{"X", matrix_text(3, 2)}, {"S", matrix_text(21, 2)}},
                                          {kPlain, {"C", "", "", json::Value::array(ragged)}}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->caption, "The 3 rows of X as points (first column across, second up).");
}

TEST(ObjectValues, NumericMembersOfAnObjectAnswer) {
  // Members keep the order in which they are given, which the captions and bar labels below rely
  // on. The list is taken by value, so moving the values out leaves the caller's list intact for
  // another call.
  const auto object = [](std::vector<std::pair<std::string, json::Value>> members) {
    json::Object o;
    for (auto& [key, value] : members) o.emplace_back(key, std::move(value));
    return json::Value::object(std::move(o));
  };
  // Both members are numbers, yet the pair re and im is one complex value and not two bars. It is
  // refused even when a single numeric member would be enough.
  const AnswerValue complex{"z", "", "",
                            object({{"re", test::number_json(1)}, {"im", test::number_json(2)}})};
  const AnswerValue mixed{"m", "", "",
                          object({{"a", test::number_json(1)}, {"b", json::Value::string("x")}})};
  const AnswerValue gains{"gains", "", "PID gains (per unit)",
                          object({{"Kp", test::number_json(1)},
                                  {"Ki", test::number_json(0.5)},
                                  {"derivative_time", test::number_json(0.25)}})};
  for (const std::size_t least : {1u, 2u}) {
    EXPECT_FALSE(fig_draw_object_values(plane_context({}, {complex}), least)) << least;
  }
  // The last argument is the least number of numeric members an object needs. Here only "a"
  // counts, since "b" is text: one is too few for 2 and enough for 1, and the caption then leaves
  // "b" out.
  EXPECT_FALSE(fig_draw_object_values(plane_context({}, {mixed}), 2));
  const std::optional<FigureDraft> one = fig_draw_object_values(plane_context({}, {mixed}), 1);
  ASSERT_TRUE(one);
  EXPECT_TRUE(one->caption.ends_with(" for your inputs: a 1.")) << one->caption;

  // An object with too few numbers does not end the search: mixed is passed over and the gains
  // after it are drawn. The title and caption take their words from the answer's meaning, without
  // the "(per unit)" at its end.
  const std::optional<FigureDraft> drawn = fig_draw_object_values(plane_context({}, {mixed, gains}), 2);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->title, "The computed PID gains");
  EXPECT_EQ(drawn->caption, "PID gains for your inputs: Kp 1, Ki 0.5, derivative_time 0.25.");
  // Under the bars a long name is cut to ten characters, seven of its own and three dots, while
  // the caption above keeps derivative_time whole.
  EXPECT_EQ(test::svg_texts_after(drawn->body, R"(y="298" text-anchor="middle">)"),
            (std::vector<std::string>{"Kp", "Ki", "derivat..."}));

  std::vector<std::pair<std::string, json::Value>> members;
  // 31 members are one too many. Removing the last leaves 30, the most that is drawn, so the pair
  // of checks pins the limit exactly.
  for (std::size_t i = 0; i < 31; ++i) members.emplace_back("k" + std::to_string(i), test::number_json(i));
  EXPECT_FALSE(fig_draw_object_values(plane_context({}, {{"many", "", "", object(members)}}), 1));
  members.pop_back();
  EXPECT_TRUE(fig_draw_object_values(plane_context({}, {{"many", "", "", object(members)}}), 1));
}

}  // namespace plane_points_test
}  // namespace ob::figures
