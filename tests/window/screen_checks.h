#pragma once
// What a screenshot of the window must show: the theme's backgrounds, the Compute button in its
// accent fill, and the answer card's headline in the colour of its outcome.

#include <cstdint>
#include <string>
#include <vector>

namespace window_check {

struct Rgb {
  int r, g, b;
};

struct Theme {
  const char* name;
  Rgb background, panel, card, good, bad, inset, text;
  Rgb highlight;  // the selected search result's row: the accent over the panel, 0.1 of it light and 0.22
                  // dark
  Rgb accent;     // the keyboard focus's ring
  Rgb chosen;     // an open drop-down list's highlighted entry: the accent over the card, 0.25 of it
                  // light and 0.45 dark
};

inline constexpr Rgb kComputeFill{224, 48, 111};
inline constexpr Theme kLight{"light",         {245, 244, 248}, {238, 236, 243}, {255, 255, 255},
                              {18, 138, 94},   {180, 58, 42},   {250, 249, 252}, {29, 27, 38},
                              {236, 217, 229}, {224, 48, 111},  {247, 203, 219}};
inline constexpr Theme kDark{"dark",         {18, 17, 23},    {23, 22, 29}, {29, 28, 37},
                             {61, 214, 155}, {255, 138, 122}, {20, 19, 26}, {232, 230, 239},
                             {74, 37, 55},   {255, 92, 147},  {131, 57, 87}};

// Text is anti-aliased: a glyph's inside has the text colour, give or take the rounding.
bool near(Rgb a, Rgb b);

// An RGB screenshot, rows from the top.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Points where nothing is drawn over the panels: the central page's left margin and the side
// panel's bottom, both just above the window's bottom edge.
inline constexpr int kCentralMarginX = 340;
inline constexpr int kSidePanelX = 6;
inline constexpr int kBottomY = 845;

struct Findings {
  bool background = false;  // the central page in the theme's background
  bool panel = false;       // the side panel in the theme's panel fill
  int card_pixels = 0;      // pixels in the card fill
  int button_row = -1;      // a row crossed by the Compute button's fill, or -1
  int good_pixels = 0;      // headline-coloured pixels below the button
  int bad_pixels = 0;
};

Findings inspect(const Shot& screen, const Theme& theme);

// The page and its answer card are drawn: backgrounds, cards, the button, and a headline below it.
bool page_with_answer(const Findings& findings);

std::string describe(const Findings& findings);

// Down the column x (inside the cards' right margin) from the Compute button's row: the button's
// card, a gap, the next card (the answer's), and then the page again: the answer card ends on
// screen, its last value in view.
bool answer_card_ends_in_view(const Shot& screen, const Theme& theme, int button_row, int x);

// Pixels of the central page in the theme's failure colour: the ask notice's message above a page.
int failure_text_pixels(const Shot& screen, const Theme& theme);

// The first row of the central page crossed by the answer card's headline, in the colour of its
// outcome, or -1.
int answer_headline_row(const Shot& screen, const Theme& theme);

// The first row of the side panel crossed by the selected search result's fill, or -1.
int highlight_row(const Shot& screen, const Theme& theme);

// The first and the last row of the central page above `bottom` crossed by a run of at least
// `run` pixels in `colour`; -1 for both when no row is.
struct RowSpan {
  int first = -1;
  int last = -1;
};

RowSpan rows_with_run(const Shot& screen, Rgb colour, int run, int bottom);

struct Point {
  int x, y;
};

// What typing drew: the pixels of `after` in the text colour (give or take anti-aliasing) that
// differ from `before`, in the central page from `top` to `bottom`, left of `right`.
std::vector<Point> typed_ink(const Shot& before, const Shot& after, const Theme& theme, int top, int right,
                             int bottom);

// The first and the last row of `ink`; -1 for both when it is empty.
RowSpan ink_rows(const std::vector<Point>& ink);

// The rows where `ink` shows in `screen` above `bottom`, moved up or down as the page scrolls but
// not sideways: three in four of its points in the text colour (a caret drawn with it may have
// gone). -1 for both when it shows nowhere.
RowSpan ink_shown(const Shot& screen, const std::vector<Point>& ink, const Theme& theme, int bottom);

// The typeset formula above the Compute button, left of `right` (the window's edge): the inset
// box's fill, and the tallest vertical stroke in the text colour. Drawn matrix brackets span several lines of
// text; no glyph of a formula shown as text does.
struct FormulaFindings {
  int inset_pixels = 0;
  int tallest_stroke = 0;
};

FormulaFindings inspect_formula(const Shot& screen, const Theme& theme, int button_row, int right);

bool formula_drawn(const FormulaFindings& findings);

std::string describe(const FormulaFindings& findings);

// Pixels of the figures' first and second series colours (a curve, a marked point and its
// label) in the central page, which a figure draws the same in both themes.
struct FigureFindings {
  int first_series_pixels = 0;
  int second_series_pixels = 0;
};

inline constexpr Rgb kFirstSeries{224, 48, 111};
inline constexpr Rgb kSecondSeries{24, 168, 116};

FigureFindings inspect_figures(const Shot& screen);

// A figure is on show: both series colours, beyond what anti-aliasing alone could leave.
bool figures_shown(const FigureFindings& findings);

std::string describe(const FigureFindings& findings);

}  // namespace window_check
