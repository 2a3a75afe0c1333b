/*
 * Turns screenshots into facts a window test can assert, by comparing pixels with the theme's
 * colours and counting them or measuring runs of them. The inspect functions fill plain structs,
 * which the yes/no functions hold against thresholds and describe puts into words for the log. The
 * button row found by inspect is the landmark for the checks that look above or below Compute, so
 * it has to be found first. typed_ink collects the points that ink_rows and ink_shown then work
 * on. Nothing is kept between calls, and since Shot::at checks no bounds, the loops stop at the
 * screenshot's own width and height.
 */
#include "screen_checks.h"

#include <algorithm>
#include <cstdlib>

namespace window_check {
namespace {

// Exact, for flat fills that lie too close together for a tolerance: the dark theme's background
// (18, 17, 23) and inset (20, 19, 26) differ by at most 3 in each channel, so near would take one
// for the other.
bool same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Ink of a drawn stroke: anti-aliasing leaves thin strokes near the text colour, not on it.
bool ink(Rgb a, Rgb text) {
  // Each channel is held to the limit separately. With the light text (29, 27, 38), a stroke pixel
  // of (70, 60, 80) is off by 41, 33 and 42 and still counts as ink, though near would reject it.
  return std::abs(a.r - text.r) <= 48 && std::abs(a.g - text.g) <= 48 && std::abs(a.b - text.b) <= 48;
}

// A figure's picture is scaled on screen: the inside of a line or a dot keeps its colour, give
// or take the filtering.
bool close_to(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

constexpr int kButtonRun = 100;  // the button is at least 110 points wide
// Scans of the central page start at this column; highlight_row searches the columns left of it.
constexpr int kCentralLeft = 330;

}  // namespace

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

Findings inspect(const Shot& screen, const Theme& theme) {
  Findings found;
  // Both sample points must lie inside the screenshot. An empty one, as from a failed grab, gives
  // the default findings with button_row at -1.
  if (screen.width <= kCentralMarginX || screen.height <= kBottomY) return found;
  found.background = same(screen.at(kCentralMarginX, kBottomY), theme.background);
  found.panel = same(screen.at(kSidePanelX, kBottomY), theme.panel);
  for (int y = 0; y < screen.height; ++y) {
    int run = 0;
    for (int x = kCentralLeft; x < screen.width; ++x) {
      const Rgb pixel = screen.at(x, y);
      if (same(pixel, theme.card)) ++found.card_pixels;
      // A pixel of another colour restarts the run, so scattered pixels in the accent do not add
      // up to a button. Only the topmost row that qualifies is kept.
      run = same(pixel, kComputeFill) ? run + 1 : 0;
      if (run >= kButtonRun && found.button_row < 0) found.button_row = y;
    }
  }
  // Without a button there is no place to look for a headline, so both headline counts stay 0.
  if (found.button_row < 0) return found;
  // Starting at the button keeps a notice in the failure colour above the form out of the headline
  // counts.
  for (int y = found.button_row; y < screen.height; ++y) {
    for (int x = kCentralLeft; x < screen.width; ++x) {
      const Rgb pixel = screen.at(x, y);
      if (near(pixel, theme.good)) ++found.good_pixels;
      if (near(pixel, theme.bad)) ++found.bad_pixels;
    }
  }
  return found;
}

bool answer_card_ends_in_view(const Shot& screen, const Theme& theme, int button_row, int x) {
  if (button_row < 0 || x >= screen.width) return false;
  int card_ends = 0;  // changes from the card fill to the page's background, going down
  // The button's own row is taken to lie in a card, so the first stretch of background below it
  // ends that card. Card, background, card, background counts 2 and passes; an answer card that
  // runs off the bottom leaves the count at 1. Pixels of other colours, such as text or borders,
  // change nothing.
  bool in_card = true;
  for (int y = button_row; y < screen.height && card_ends < 2; ++y) {
    const Rgb pixel = screen.at(x, y);
    if (same(pixel, theme.card)) in_card = true;
    if (same(pixel, theme.background) && in_card) {
      in_card = false;
      ++card_ends;
    }
  }
  return card_ends == 2;
}

int failure_text_pixels(const Shot& screen, const Theme& theme) {
  int pixels = 0;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = kCentralLeft; x < screen.width; ++x) pixels += near(screen.at(x, y), theme.bad) ? 1 : 0;
  }
  return pixels;
}

int answer_headline_row(const Shot& screen, const Theme& theme) {
  constexpr int kGlyphPixels = 3;  // a row through the headline's letters, not a stray pixel
  for (int y = 0; y < screen.height; ++y) {
    int pixels = 0;
    for (int x = kCentralLeft; x < screen.width; ++x) {
      const Rgb pixel = screen.at(x, y);
      // Either outcome's colour counts, and the pixels need not be adjacent, since letters leave
      // gaps between them.
      pixels += near(pixel, theme.good) || near(pixel, theme.bad) ? 1 : 0;
    }
    if (pixels >= kGlyphPixels) return y;
  }
  return -1;
}

int highlight_row(const Shot& screen, const Theme& theme) {
  constexpr int kRowRun = 200;  // the row spans the panel's width
  for (int y = 0; y < screen.height; ++y) {
    int run = 0;
    for (int x = 0; x < std::min(kCentralLeft, screen.width); ++x) {
      run = near(screen.at(x, y), theme.highlight) ? run + 1 : 0;
      if (run >= kRowRun) return y;
    }
  }
  return -1;
}

// Only the outermost matching rows are reported; those between them need not match. A focus ring
// with long edges at rows 100 and 133 gives {100, 133}, although its sides are too thin to
// qualify.
RowSpan rows_with_run(const Shot& screen, Rgb colour, int run, int bottom) {
  RowSpan span;
  for (int y = 0; y < std::min(bottom, screen.height); ++y) {
    int length = 0;
    bool crossed = false;
    for (int x = kCentralLeft; x < screen.width && !crossed; ++x) {
      length = near(screen.at(x, y), colour) ? length + 1 : 0;
      crossed = length >= run;
    }
    if (!crossed) continue;
    if (span.first < 0) span.first = y;
    span.last = y;
  }
  return span;
}

std::vector<Point> typed_ink(const Shot& before, const Shot& after, const Theme& theme, int top, int right,
                             int bottom) {
  std::vector<Point> ink_points;
  for (int y = top; y < std::min({bottom, before.height, after.height}); ++y) {
    for (int x = kCentralLeft; x < std::min({right, before.width, after.width}); ++x) {
      const Rgb pixel = after.at(x, y);
      // The comparison with the earlier screenshot drops text that was already there, leaving only
      // what changed into the text colour.
      if (!near(pixel, before.at(x, y)) && ink(pixel, theme.text)) ink_points.push_back({x, y});
    }
  }
  return ink_points;
}

RowSpan ink_rows(const std::vector<Point>& ink_points) {
  RowSpan span;
  for (const Point& point : ink_points) {
    // -1 means unset here and would win every min, so the first point is taken as it is. The max
    // below needs no such case, as rows are never negative.
    span.first = span.first < 0 ? point.y : std::min(span.first, point.y);
    span.last = std::max(span.last, point.y);
  }
  return span;
}

RowSpan ink_shown(const Shot& screen, const std::vector<Point>& ink_points, const Theme& theme, int bottom) {
  const RowSpan rows = ink_rows(ink_points);
  // Stops empty ink here, because 0 points out of 0 would pass the three-in-four test below.
  if (rows.first < 0) return {};
  const int end = std::min(bottom, screen.height);
  // Tries each vertical position from the ink's top row at row 0 down to its last row just above
  // the end. Ink in rows 400 to 410 with an end of 520 is tried at shifts -400 to 109, and the
  // topmost match wins.
  for (int shift = -rows.first; rows.last + shift < end; ++shift) {
    std::size_t inked = 0;
    for (const Point& point : ink_points) {
      if (point.x < screen.width && ink(screen.at(point.x, point.y + shift), theme.text)) ++inked;
    }
    // Three quarters in whole numbers: of 60 points, 45 pass (180 >= 180) and 44 do not (176).
    // Points beyond the right edge count as missing.
    if (inked * 4 >= ink_points.size() * 3) return {rows.first + shift, rows.last + shift};
  }
  return {};
}

bool page_with_answer(const Findings& found) {
  constexpr int kCardPixels = 50000;  // the header, input and answer cards
  constexpr int kHeadlinePixels = 40;
  return found.background && found.panel && found.card_pixels >= kCardPixels && found.button_row >= 0 &&
         found.good_pixels + found.bad_pixels >= kHeadlinePixels;
}

std::string describe(const Findings& found) {
  return std::string("background ") + (found.background ? "yes" : "no") + ", side panel " +
         (found.panel ? "yes" : "no") + ", card pixels " + std::to_string(found.card_pixels) +
         ", Compute button row " + std::to_string(found.button_row) + ", headline pixels " +
         std::to_string(found.good_pixels) + " (answer) / " + std::to_string(found.bad_pixels) +
         " (not solved)";
}

FormulaFindings inspect_formula(const Shot& screen, const Theme& theme, int button_row, int right) {
  FormulaFindings found;
  const int bottom = std::min(button_row, screen.height);
  // Columns form the outer loop because the run is measured downwards and must restart at the top
  // of each column. A button_row of -1 leaves no rows to scan, so the findings stay 0 and
  // formula_drawn says no.
  for (int x = kCentralLeft; x < std::min(right, screen.width); ++x) {
    int run = 0;
    for (int y = 0; y < bottom; ++y) {
      const Rgb pixel = screen.at(x, y);
      if (same(pixel, theme.inset)) ++found.inset_pixels;
      run = ink(pixel, theme.text) ? run + 1 : 0;
      found.tallest_stroke = std::max(found.tallest_stroke, run);
    }
  }
  return found;
}

bool formula_drawn(const FormulaFindings& found) {
  constexpr int kInsetPixels = 5000;  // the formula box at least
  constexpr int kBracketHeight = 50;  // a tall line of text is 25 pixels high
  return found.inset_pixels >= kInsetPixels && found.tallest_stroke >= kBracketHeight;
}

std::string describe(const FormulaFindings& found) {
  return "formula box pixels " + std::to_string(found.inset_pixels) + ", tallest stroke " +
         std::to_string(found.tallest_stroke) + " pixels";
}

FigureFindings inspect_figures(const Shot& screen) {
  FigureFindings found;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = kCentralLeft; x < screen.width; ++x) {
      const Rgb pixel = screen.at(x, y);
      // The wider tolerance absorbs the scaling of the picture. The two series colours differ by
      // 200 in red, so no pixel counts for both.
      if (close_to(pixel, kFirstSeries)) ++found.first_series_pixels;
      if (close_to(pixel, kSecondSeries)) ++found.second_series_pixels;
    }
  }
  return found;
}

bool figures_shown(const FigureFindings& found) {
  constexpr int kSeriesPixels = 100;
  // The sweeps draw their line in the first colour; the second is that of the marks, their texts
  // and the summary line above each figure.
  constexpr int kMarkPixels = 50;
  return found.first_series_pixels >= kSeriesPixels && found.second_series_pixels >= kMarkPixels;
}

std::string describe(const FigureFindings& found) {
  return "first series pixels " + std::to_string(found.first_series_pixels) + ", second series pixels " +
         std::to_string(found.second_series_pixels);
}

}  // namespace window_check
