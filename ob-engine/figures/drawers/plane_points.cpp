/*
 * Shows two-number rows and vectors in a plane, in one of two modes. typed_inputs sorts the
 * request first: an edges input stops the drawer, a two-column matrix of suitable size leads to
 * points_mode, and otherwise vectors_mode looks for vectors in the answer to draw beside those of
 * the inputs. Both modes collect their points before calling plane_axes, because every later pixel
 * position depends on the scales it returns. Names, units and labels are looked up in the same
 * context throughout.
 */
#include "figures/drawers/plane_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "figures/document/number_forms.h"
#include "figures/document/svg_document.h"
#include "figures/document/svg_numbers.h"
#include "figures/document/text_width.h"
#include "figures/drawers/vector_labels.h"
#include "figures/plot/equal_scale.h"
#include "figures/plot/plot_axes.h"
#include "figures/plot/text_plates.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostVectors = 5;
constexpr std::size_t kLeastPoints = 3;
constexpr std::size_t kMostPoints = 400;
constexpr std::size_t kMostInputSetRows = 20;
// This caps the squares drawn for each set; the axes still take in all of the set's points.
constexpr std::size_t kMostSquares = 40;

using Point = std::pair<double, double>;

// from_answer decides where the unit is looked up and whether the vector gets an answer's line and
// dot classes.
struct PlaneVector {
  std::string name;
  double x = 0;
  double y = 0;
  bool from_answer = false;
};

struct PointSet {
  std::string name;
  std::vector<Point> points;
};

struct TypedInputs {
  std::optional<PointSet> matrix;
  std::vector<PlaneVector> vectors;  // two-entry vector inputs, in request order
  bool has_edges = false;
};

std::optional<rt::TypedInput> typed(const FigureContext& context, const std::string& name,
                                    const core::InputValue& value) {
  return fig_typed_input(fig_find_description(context.descriptions, name), value);
}

std::vector<Point> as_points(const rt::Matrix& rows) {
  std::vector<Point> points;
  // A row with a single entry is placed on the horizontal axis, at height 0.
  for (const auto& row : rows) points.emplace_back(row[0], row.size() > 1 ? row[1] : 0.0);
  return points;
}

bool two_columns(const rt::Matrix& rows) {
  // The test for emptiness must come first, since front() on an empty matrix is undefined; the
  // width is judged by the first row.
  return !rows.empty() && rows.front().size() == 2;
}

TypedInputs typed_inputs(const FigureContext& context) {
  TypedInputs found;
  // Without descriptions no input is used, but vectors_mode can still draw from the answer alone
  // if it holds two vectors.
  if (context.descriptions.empty()) return found;
  for (const auto& [name, value] : context.inputs) {
    const InputDescription* d = fig_find_description(context.descriptions, name);
    // The declared type alone sets this flag, before the value is read, so even an edges input
    // that cannot be read stops the figure.
    if (d != nullptr && d->type == "edges") found.has_edges = true;
    const std::optional<rt::TypedInput> input = typed(context, name, value);
    if (!input) continue;
    if (const auto* rows = std::get_if<rt::Matrix>(&*input)) {
      // The first matrix with 3 to 400 rows becomes the main one. Another two-column matrix may
      // still appear as squares, because extra_sets goes through the inputs again.
      if (!found.matrix && two_columns(*rows) && rows->size() >= kLeastPoints &&
          rows->size() <= kMostPoints) {
        found.matrix = PointSet{name, as_points(*rows)};
      }
    } else if (const auto* numbers = std::get_if<rt::Vector>(&*input);
               numbers != nullptr && numbers->size() == 2 &&
               !(d != nullptr && fig_names_a_list(d->meaning))) {
      // Vectors whose meaning marks them as a list do not get here, since their two numbers are
      // separate items and not the coordinates of one point.
      found.vectors.push_back({name, (*numbers)[0], (*numbers)[1], false});
    }
  }
  return found;
}

std::string vector_unit(const FigureContext& context, const PlaneVector& v) {
  // An input and an answer value may share a name, so the origin of the vector decides which of
  // the two lists is searched. A name that is not found gives an empty unit.
  if (v.from_answer) {
    const AnswerValue* found = fig_find_value(context.values, v.name);
    return found != nullptr ? found->unit : std::string();
  }
  const InputDescription* d = fig_find_description(context.descriptions, v.name);
  return d != nullptr ? d->unit : std::string();
}

// Equal-scale axes around the points, drawn with their titles and the summary.
std::pair<AxisScale, AxisScale> plane_axes(std::string& body, const std::vector<Point>& points,
                                           std::string_view x_title, std::string_view y_title,
                                           const std::string& summary) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const Point& p : points) {
    xs.push_back(p.first);
    ys.push_back(p.second);
  }
  // One scale for both directions keeps angles and relative lengths true, which a plot of vectors
  // or distances depends on.
  const auto axes = fig_equal_scale_axes(xs, ys);
  svg_axes(body, axes.first, axes.second, x_title, y_title, summary);
  return axes;
}

std::string pixel_pair(const AxisScale& x, const AxisScale& y, double px_value, double py_value,
                       std::string_view xn, std::string_view yn) {
  // The leading blank lets the result be appended straight after an element name, an attribute or
  // another such pair.
  return " " + std::string(xn) + "=\"" + svg_fixed1(fig_axis_pixel(x, px_value)) + "\" " + std::string(yn) +
         "=\"" + svg_fixed1(fig_axis_pixel(y, py_value)) + "\"";
}

// The vectors are taken by value because this function appends the answer's vectors and then
// filters the list.
std::optional<FigureDraft> vectors_mode(const FigureContext& context, std::vector<PlaneVector> vectors) {
  for (const AnswerValue& value : context.values) {
    if (!value.value.is_array() || value.value.items().size() != 2 || fig_names_a_list(value.meaning))
      continue;
    if (const auto numbers = fig_json_numbers(value.value.items())) {
      vectors.push_back({value.symbol, (*numbers)[0], (*numbers)[1], true});
    }
  }
  const auto first_answer =
      std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_answer; });
  if (first_answer != vectors.end()) {
    const AnswerValue* found = fig_find_value(context.values, first_answer->name);
    // The unit is copied before erase_if runs, because erasing moves elements and first_answer can
    // no longer be relied on afterwards. If that vector is in m, an input in s is dropped, as the
    // two cannot share axes.
    const std::string reference = found != nullptr ? found->unit : std::string();
    std::erase_if(vectors,
                  [&](const PlaneVector& v) { return !fig_same_unit(vector_unit(context, v), reference); });
  }
  std::vector<std::string> zeros;
  // A zero vector has no direction and would be a dot at the origin, so it is taken out and only
  // its name is kept for the caption.
  std::erase_if(vectors, [&](const PlaneVector& v) {
    if (v.x != 0 || v.y != 0) return false;
    zeros.push_back(v.name);
    return true;
  });
  // This check must follow both filters: two input vectors and an answer of (0, 0) leave no answer
  // vector, so nothing is drawn.
  if (vectors.size() < 2 ||
      std::none_of(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_answer; })) {
    return std::nullopt;
  }
  if (vectors.size() > kMostVectors) vectors.resize(kMostVectors);
  // The origin is put in first so that the axes include the point where every vector starts, even
  // if all tips lie far from it.
  std::vector<Point> points{{0, 0}};
  for (const PlaneVector& v : vectors) points.emplace_back(v.x, v.y);
  std::string body;
  const auto [x, y] = plane_axes(body, points, "First entry", "Second entry", context.summary);
  const double ox = fig_axis_pixel(x, 0);
  const double oy = fig_axis_pixel(y, 0);
  std::vector<VectorTip> tips;
  for (const PlaneVector& v : vectors) {
    tips.push_back({fig_axis_pixel(x, v.x), fig_axis_pixel(y, v.y),
                    v.name + " (" + fig_four_digits(v.x) + ", " + fig_four_digits(v.y) + ")"});
  }
  // The labels are used by the same index as tips and vectors; an empty entry means no place was
  // found, and the caption then names that vector.
  const std::vector<std::optional<PlacedLabel>> labels = fig_place_vector_labels(tips, ox, oy);
  // All boxes are collected before the first line is written, because a line may run through the
  // label of a vector that comes later.
  std::vector<PixelBox> boxes;
  for (const std::optional<PlacedLabel>& label : labels) {
    if (label) boxes.push_back(label->box);
  }
  std::vector<std::string> listed;
  std::vector<std::string> unlabelled;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const PlaneVector& v = vectors[i];
    // The index counts all vectors, so after two input vectors the first answer takes entry 2 of
    // the classes and the next one starts again at 0.
    const std::string line = v.from_answer ? std::string(kLineClasses[i % 3]) : "obp-c4";
    const std::string dot = v.from_answer ? std::string(kDotClasses[i % 3]) : "obp-d4";
    const std::string tip = pixel_pair(x, y, v.x, v.y, "x2", "y2");
    // A vector's line is cut away around the labels it runs through.
    std::vector<PixelBox> crossed;
    for (const PixelBox& box : boxes) {
      if (fig_step_meets(box, ox, oy, tips[i].px, tips[i].py)) crossed.push_back(box);
    }
    body += svg_cut_around("<line class=\"" + line + "\"" + pixel_pair(x, y, 0, 0, "x1", "y1") + tip + "/>",
                           std::move(crossed), "l" + std::to_string(i)) +
            "<circle class=\"" + dot + "\"" + pixel_pair(x, y, v.x, v.y, "cx", "cy") + " r=\"4.5\"/>" +
            (labels[i] ? labels[i]->svg : std::string());
    if (!labels[i]) unlabelled.push_back(v.name);
    listed.push_back(v.name + " = (" + fig_four_digits(v.x) + ", " + fig_four_digits(v.y) + ")");
  }
  FigureDraft figure;
  figure.title = "The vectors in the plane";
  figure.caption =
      "Each vector drawn from the origin: " + fig_joined(listed, ", ") + " (answers drawn bold).";
  if (!zeros.empty()) figure.caption += " Zero (not drawn): " + fig_joined(zeros, ", ") + ".";
  if (!unlabelled.empty()) {
    figure.caption += " Not labelled, no room beside the other labels: " + fig_joined(unlabelled, ", ") + ".";
  }
  figure.body = std::move(body);
  return figure;
}

std::optional<std::pair<std::string, std::vector<std::string>>> class_labels(const FigureContext& context,
                                                                             std::size_t rows) {
  // An answer array with one string or number per row takes precedence, and a vector input of that
  // length is the fallback. The first match wins in either case.
  for (const AnswerValue& value : context.values) {
    if (!value.value.is_array() || value.value.items().size() != rows) continue;
    const json::Array& items = value.value.items();
    if (!std::all_of(items.begin(), items.end(),
                     [](const json::Value& v) { return v.is_string() || v.is_number(); }))
      continue;
    std::vector<std::string> texts;
    for (const json::Value& item : items) {
      // Classes are compared as text later on, so numbers that print alike to four digits share a
      // colour.
      texts.push_back(item.is_string() ? item.as_string()
                                       : fig_four_digits(fig_finite_number(item).value_or(0.0)));
    }
    return std::pair{value.symbol, texts};
  }
  for (const auto& [name, value] : context.inputs) {
    const std::optional<rt::TypedInput> input = typed(context, name, value);
    if (!input) continue;
    if (const auto* numbers = std::get_if<rt::Vector>(&*input);
        numbers != nullptr && numbers->size() == rows) {
      return std::pair{name, fig_sig4_texts(*numbers)};
    }
  }
  return std::nullopt;
}

// The row limit holds for matrix inputs only; a two-column matrix in the answer is taken at any
// length. The main matrix is skipped by name so that its points do not get squares as well.
std::vector<PointSet> extra_sets(const FigureContext& context, const std::string& matrix_name) {
  std::vector<PointSet> sets;
  for (const AnswerValue& value : context.values) {
    if (const auto rows = fig_json_matrix(value.value); rows && rows->front().size() == 2) {
      sets.push_back({value.symbol, as_points(*rows)});
    }
  }
  for (const auto& [name, value] : context.inputs) {
    if (name == matrix_name) continue;
    const std::optional<rt::TypedInput> input = typed(context, name, value);
    if (!input) continue;
    if (const auto* rows = std::get_if<rt::Matrix>(&*input);
        rows != nullptr && two_columns(*rows) && rows->size() <= kMostInputSetRows) {
      sets.push_back({name, as_points(*rows)});
    }
  }
  return sets;
}

std::optional<double> offset_b(const FigureContext& context) {
  for (const auto& [name, value] : context.inputs) {
    if (name != "b") continue;
    const std::optional<std::string> text = fig_json_scalar_text(value);
    const auto number = text ? fig_number_with_unit(*text) : std::nullopt;
    // A value of b that cannot be read as a number ends the search, and points_mode then draws no
    // line.
    if (!number) return std::nullopt;
    return number->first;
  }
  return std::nullopt;
}

std::string separating_line(const PlaneVector& w, double b, const AxisScale& x, const AxisScale& y) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Solves w.x * X + w.y * Y + b = 0 for Y at the left and right ends of the axis: w = (1, 2) and
  // b = -4 give Y = 2 at X = 0. The tiny bound keeps a zero w.y out of the division.
  if (std::fabs(w.y) > 1e-300) {
    x1 = x.low;
    y1 = -(w.x * x.low + b) / w.y;
    x2 = x.high;
    y2 = -(w.x * x.high + b) / w.y;
  } else if (std::fabs(w.x) > 1e-300) {
    // With no w.y the line is vertical: w = (2, 0) and b = -6 put it at X = 3 over the full
    // height. If both entries are zero there is no line, and the empty text also keeps it out of
    // the caption.
    x1 = x2 = -b / w.x;
    y1 = y.low;
    y2 = y.high;
  } else {
    return {};
  }
  return "<line class=\"obp-c4\" stroke-dasharray=\"6 4\"" + pixel_pair(x, y, x1, y1, "x1", "y1") +
         pixel_pair(x, y, x2, y2, "x2", "y2") + "/>";
}

FigureDraft points_mode(const FigureContext& context, const PointSet& matrix,
                        const std::vector<PlaneVector>& input_vectors) {
  const std::size_t rows = matrix.points.size();
  const auto labels = class_labels(context, rows);
  const std::vector<PointSet> sets = extra_sets(context, matrix.name);
  // Only two-entry vectors reach this list, so a w of any other length gives no line.
  const auto w = std::find_if(input_vectors.begin(), input_vectors.end(),
                              [](const PlaneVector& v) { return v.name == "w"; });
  const std::optional<double> b = offset_b(context);
  std::vector<PlaneVector> stars;
  for (const PlaneVector& v : input_vectors) {
    // The vector w is kept from the stars even when b is missing and no line can be drawn.
    if (v.name != "w") stars.push_back(v);
  }
  // Rows, extra sets and stars all count for the axes so that none falls outside. The separating
  // line does not, and its ends may lie beyond the plot area.
  std::vector<Point> points = matrix.points;
  for (const PointSet& set : sets) points.insert(points.end(), set.points.begin(), set.points.end());
  for (const PlaneVector& s : stars) points.emplace_back(s.x, s.y);
  std::string body;
  const auto [x, y] = plane_axes(body, points, "First column", "Second column", context.summary);
  svg_open_plot_clip(body);
  const std::string line = w != input_vectors.end() && b ? separating_line(*w, *b, x, y) : std::string();
  // The line is written first so that points, squares and stars are painted over it.
  body += line;
  std::vector<std::string> distinct;
  // Each new label text gets the next class number in order of appearance, so labels a, b, a give
  // 0, 1, 0. Without labels every point keeps class 0.
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t k = 0;
    if (labels) {
      const std::string& text = labels->second[r];
      auto known = std::find(distinct.begin(), distinct.end(), text);
      if (known == distinct.end()) {
        distinct.push_back(text);
        known = distinct.end() - 1;
      }
      k = static_cast<std::size_t>(known - distinct.begin());
    }
    body += "<circle class=\"" + std::string(class_of(kDotClasses, k)) + "\"" +
            pixel_pair(x, y, matrix.points[r].first, matrix.points[r].second, "cx", "cy") + " r=\"5\"/>";
  }
  for (const PointSet& set : sets) {
    for (std::size_t i = 0; i < std::min(set.points.size(), kMostSquares); ++i) {
      // Subtracting half of the 12 unit side centres the square on its point.
      body += "<rect class=\"obp-k\" x=\"" + svg_fixed1(fig_axis_pixel(x, set.points[i].first) - 6) +
              "\" y=\"" + svg_fixed1(fig_axis_pixel(y, set.points[i].second) - 6) +
              "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlaneVector& s : stars) {
    const double px = fig_axis_pixel(x, s.x);
    const double py = fig_axis_pixel(y, s.y);
    auto at = [](double a, double b) { return svg_fixed1(a) + "," + svg_fixed1(b); };
    // Five strokes between the tips, closed by Z, make a star around (px, py) that reaches 9 up, 6
    // down and 8 to either side.
    body += "<path class=\"obp-m\" d=\"M" + at(px, py - 9) + " L" + at(px + 8, py + 6) + " L" +
            at(px - 8, py - 3) + " L" + at(px + 8, py - 3) + " L" + at(px - 8, py + 6) + " Z\"/>";
  }
  // This closes the group opened by svg_open_plot_clip; the legend comes after it so that it is
  // not clipped with the points.
  body += "</g>";
  // With more than four classes the legend is left out, while the points stay coloured and the
  // caption still names the source of the labels.
  if (labels && !distinct.empty() && distinct.size() <= 4) {
    std::vector<LegendEntry> legend;
    for (std::size_t k = 0; k < distinct.size(); ++k)
      legend.push_back({labels->first + " " + distinct[k], kDotClasses[k]});
    svg_legend(body, legend);
  }
  FigureDraft figure;
  figure.title = "The points of " + matrix.name + " in the plane";
  std::string caption = "The " + std::to_string(rows) + " rows of " + matrix.name +
                        " as points (first column across, second up)";
  if (labels) caption += ", coloured by " + labels->first;
  caption += ".";
  for (const PointSet& set : sets)
    caption += " Squares: " + set.name + " (" + std::to_string(set.points.size()) + " points).";
  for (const PlaneVector& s : stars)
    caption += " Star: " + s.name + " = (" + fig_four_digits(s.x) + ", " + fig_four_digits(s.y) + ").";
  if (!line.empty()) caption += " Line: where w.x + b = 0.";
  figure.caption = std::move(caption);
  figure.body = std::move(body);
  return figure;
}

}  // namespace

bool fig_same_unit(std::string_view unit, std::string_view reference) {
  // Units are compared as written and not converted, so m and cm count as different, while two
  // empty units match.
  return unit == reference;
}

std::vector<std::string> fig_sig4_texts(const std::vector<double>& values) {
  std::vector<std::string> texts;
  for (double v : values) texts.push_back(fig_four_digits(v));
  return texts;
}

std::optional<FigureDraft> fig_draw_plane_points(const FigureContext& context) {
  const TypedInputs inputs = typed_inputs(context);
  if (inputs.has_edges) return std::nullopt;
  // Once there is a main matrix, two-entry input vectors are shown as stars among its points and
  // not as lines from the origin.
  if (inputs.matrix) return points_mode(context, *inputs.matrix, inputs.vectors);
  return vectors_mode(context, inputs.vectors);
}

}  // namespace ob::figures
