/*
 * Draws a graph from an edges input or, when that yields no edges, from edge lists in the answer.
 * find_network settles the edges and the node order first, and positions and label texts are then
 * matched to nodes by index in that order. Coordinates come from a matrix input if its rows cover
 * the nodes, otherwise from a circle. Marks from the answer and the other inputs are gathered
 * before drawing, and edges are written before nodes so that the circles are painted over the line
 * ends.
 */
#include "figures/drawers/network_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "figures/document/number_forms.h"
#include "figures/document/svg_numbers.h"
#include "figures/plot/equal_scale.h"
#include "figures/plot/plot_axes.h"
#include "figures/reading/value_readers.h"
#include "json/writer.h"
#include "text/unicode_text.h"

namespace ob::figures {
namespace {

// An input list above this is refused whole, while each answer array is first cut to it; two
// answer arrays of 40 pairs still make 80 and are refused.
constexpr std::size_t kMostEdges = 60;
constexpr std::size_t kMostNodes = 32;
constexpr std::size_t kMostWeightedEdges = 30;  // more edges leave no room for their weights
constexpr std::size_t kMostMarkEntries = 64;
constexpr std::size_t kMostLargeNodes = 16;
constexpr std::size_t kNodeTextLength = 4;

// The name also keeps ringed_nodes from reading the edges input as a list of marked nodes, and
// from_input selects the wording of the title.
struct Network {
  std::string name;
  bool from_input = false;
  rt::EdgeList edges;
  std::vector<std::string> nodes;  // in order of first appearance
};

struct NodeLabels {
  std::string symbol;
  std::vector<std::string> texts;  // text i belongs to node i
};

struct AnswerMarks {
  std::vector<std::string> filled;  // repeats kept: each naming answer value is listed
  std::optional<NodeLabels> labels;
};

using Point = std::pair<double, double>;

// Names are compared as exact text, so "1" and "01" are two different nodes.
bool names_node(const std::vector<std::string>& nodes, std::string_view text) {
  return std::find(nodes.begin(), nodes.end(), text) != nodes.end();
}

void add_once(std::vector<std::string>& list, const std::string& text) {
  if (!names_node(list, text)) list.push_back(text);
}

// The typed input of a request input declared with this type, or nothing.
std::optional<rt::TypedInput> typed_as(const FigureContext& context, const std::string& name,
                                       const core::InputValue& value, std::string_view type) {
  const InputDescription* description = fig_find_description(context.descriptions, name);
  if (description == nullptr || description->type != type) return std::nullopt;
  return fig_typed_input(description, value);
}

// ---- Where the edges come from.

// The first edges input that reads as an edge list, possibly empty.
std::optional<Network> input_network(const FigureContext& context) {
  // An edges input that cannot be read is passed over, but a readable empty one ends the search
  // and leaves find_network to turn to the answer.
  for (const auto& [name, value] : context.inputs) {
    std::optional<rt::TypedInput> typed = typed_as(context, name, value, "edges");
    auto* edges = typed ? std::get_if<rt::EdgeList>(&*typed) : nullptr;
    if (edges == nullptr) continue;
    // The pointer refers into typed, which ends with this pass of the loop, so the edges are moved
    // out here.
    return Network{name, true, std::move(*edges), {}};
  }
  return std::nullopt;
}

// An edge end as written in the answer: a string as itself, anything else as compact JSON.
std::string end_text(const json::Value& item) {
  return item.is_string() ? item.as_string() : json::write(item);
}

// The pairs of every answer value named like an edge list; false on an element that is no pair.
bool add_answer_edges(const FigureContext& context, Network& network) {
  // Pairs from several matching values are joined into one list, and the last of those values
  // gives the network its name.
  for (const AnswerValue& value : context.values) {
    if (value.symbol.find("edge") == std::string::npos || !value.value.is_array()) continue;
    const json::Array& elements = value.value.items();
    for (std::size_t i = 0; i < std::min(elements.size(), kMostEdges); ++i) {
      const json::Value& element = elements[i];
      // Only the first two entries of an element count, so ["a", "b", 7] becomes an edge from a to
      // b without a weight. A shorter element gives up the whole figure instead of drawing part of
      // a graph.
      if (!element.is_array() || element.items().size() < 2) return false;
      network.edges.push_back({end_text(element.items()[0]), end_text(element.items()[1]), std::nullopt});
    }
    network.name = value.symbol;
    network.from_input = false;
  }
  return true;
}

// The edges and their nodes within the limits, or nothing.
std::optional<Network> find_network(const FigureContext& context) {
  Network network = input_network(context).value_or(Network{});
  // The answer is searched only when the input gave no edges, so the two sources are not mixed.
  if (network.edges.empty() && !add_answer_edges(context, network)) return std::nullopt;
  if (network.edges.empty() || network.edges.size() > kMostEdges) return std::nullopt;
  // Nodes are numbered as they turn up: edges b-a and a-c give b, a, c. This order decides the
  // place on the circle and which label text belongs to which node.
  for (const rt::Edge& edge : network.edges) {
    add_once(network.nodes, edge.from);
    add_once(network.nodes, edge.to);
  }
  if (network.nodes.size() > kMostNodes) return std::nullopt;
  return network;
}

// ---- Where the nodes stand.

// A node named by a row number: digits with an optional leading "+", below the row count.
std::optional<std::size_t> row_number(std::string_view text, std::size_t rows) {
  // Rows count from zero, so with 3 rows the names "0" to "2" are accepted and "3" is refused,
  // which keeps the row access in matrix_coordinates in range.
  const std::optional<std::uint64_t> number = fig_unsigned_decimal(text);
  if (!number || *number >= rows) return std::nullopt;
  return static_cast<std::size_t>(*number);
}

// The coordinates of the last two-column matrix input whose row numbers name every node.
std::optional<std::vector<Point>> matrix_coordinates(const FigureContext& context,
                                                     const std::vector<std::string>& nodes) {
  std::optional<std::vector<Point>> coordinates;
  for (const auto& [name, value] : context.inputs) {
    const std::optional<rt::TypedInput> typed = typed_as(context, name, value, "matrix");
    const auto* rows = typed ? std::get_if<rt::Matrix>(&*typed) : nullptr;
    if (rows == nullptr || rows->empty() || rows->front().size() != 2) continue;
    std::vector<Point> points;
    for (const std::string& node : nodes) {
      const std::optional<std::size_t> k = row_number(node, rows->size());
      // Stopping early leaves fewer points than nodes, and the size comparison below then rejects
      // this matrix; a single node without a row is enough.
      if (!k) break;
      points.emplace_back((*rows)[*k][0], (*rows)[*k][1]);
    }
    // The search goes on after a match, so a later matrix that fits replaces an earlier one.
    if (points.size() == nodes.size()) coordinates = std::move(points);
  }
  return coordinates;
}

// Node 0 at the top of the circle, the others clockwise.
std::vector<Point> circle_positions(std::size_t n) {
  std::vector<Point> positions;
  for (std::size_t i = 0; i < n; ++i) {
    // Starting at minus a quarter turn puts node 0 on top, and because y grows downwards in SVG, a
    // growing angle runs clockwise. With 4 nodes, node 0 lands at (300, 56) and node 1 at (436.25,
    // 165).
    const double t =
        static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2.0;
    positions.emplace_back(300.0 + 136.25 * std::cos(t), 165.0 + 109.0 * std::sin(t));
  }
  return positions;
}

// The coordinates on the plot area, one unit as long across as up.
std::vector<Point> scaled_positions(const std::vector<Point>& coordinates) {
  // The result keeps the order of the coordinates, since the drawing looks positions up by node
  // index.
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& [x, y] : coordinates) {
    xs.push_back(x);
    ys.push_back(y);
  }
  const auto [x_axis, y_axis] = fig_equal_scale_axes(xs, ys);
  std::vector<Point> positions;
  for (const auto& [x, y] : coordinates)
    positions.emplace_back(fig_axis_pixel(x_axis, x), fig_axis_pixel(y_axis, y));
  return positions;
}

// ---- What the answer and the other inputs say about the nodes.

// A string as itself, an integer number in decimal; else nothing.
std::optional<std::string> mark_text(const json::Value& value) {
  if (value.is_string()) return value.as_string();
  if (const std::optional<std::int64_t> k = value.to_int64()) return std::to_string(*k);
  return std::nullopt;
}

// A single node in the answer counts only under a name that says it was chosen.
bool names_a_chosen_node(std::string_view symbol) {
  // The words are found anywhere in the symbol and in lower case only. Without this test a plain
  // count of 3 would fill the node that happens to be called "3".
  static constexpr std::string_view kWords[] = {"best", "most", "node", "nearest", "farthest"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view word) { return symbol.find(word) != std::string_view::npos; });
}

// An array of the answer: one number per node labels them; fewer names than nodes fill them.
void mark_by_array(const AnswerValue& value, const std::vector<std::string>& nodes, AnswerMarks& marks) {
  // With nodes 0, 1 and 2, the array [0.2, 0.5, 0.3] labels them and [2, 0] fills two of them. The
  // array [2, 0, 1] does neither: it reads as node names, and filling every node would single out
  // none.
  const json::Array& items = value.value.items();
  std::vector<std::optional<std::string>> texts;
  for (const json::Value& item : items) texts.push_back(mark_text(item));
  const bool all_name_nodes =
      std::all_of(texts.begin(), texts.end(),
                  [&](const std::optional<std::string>& t) { return t && names_node(nodes, *t); });
  const bool all_numbers = std::all_of(items.begin(), items.end(),
                                       [](const json::Value& v) { return fig_finite_number(v).has_value(); });
  // Only the first array that qualifies becomes the labels; a later one of the same kind falls
  // through to the test below and is dropped.
  if (items.size() == nodes.size() && all_numbers && !marks.labels && !all_name_nodes) {
    NodeLabels labels{value.symbol, {}};
    for (const json::Value& item : items) labels.texts.push_back(fig_number(*fig_finite_number(item), 3));
    marks.labels = std::move(labels);
    return;
  }
  if (!all_name_nodes || items.size() >= nodes.size()) return;
  // Every text holds a value here, because all_name_nodes is false as soon as one is missing.
  for (const std::optional<std::string>& text : texts) add_once(marks.filled, *text);
}

AnswerMarks answer_marks(const FigureContext& context, const std::vector<std::string>& nodes) {
  AnswerMarks marks;
  for (const AnswerValue& value : context.values) {
    if (value.value.is_array()) {
      const std::size_t n = value.value.items().size();
      // An array beyond the limit could neither label nor fill, as there are at most 32 nodes, so
      // skipping it only saves work.
      if (n >= 1 && n <= kMostMarkEntries) mark_by_array(value, nodes, marks);
      continue;
    }
    const std::optional<std::string> text = mark_text(value.value);
    if (text && names_node(nodes, *text) && names_a_chosen_node(value.symbol)) marks.filled.push_back(*text);
  }
  return marks;
}

// The nodes that the other inputs name, each input naming fewer nodes than there are.
std::vector<std::string> ringed_nodes(const FigureContext& context, const Network& network) {
  std::vector<std::string> ringed;
  for (const auto& [name, value] : context.inputs) {
    // The edges input names the nodes by its nature, so it must not ring them.
    if (name == network.name) continue;
    const InputDescription* description = fig_find_description(context.descriptions, name);
    if (description == nullptr) continue;
    const std::string text = fig_json_scalar_text(value).value_or(std::string());
    std::vector<std::string> pieces;
    // These types may hold several names, so "A, B;C" gives three pieces. A number stays one
    // piece, and inputs of other types are ignored.
    if (description->type == "text" || description->type == "integer" || description->type == "vector") {
      pieces = fig_split_pieces(text);
    } else if (description->type == "number") {
      pieces.emplace_back(text::trim_white_space(text));
    } else {
      continue;
    }
    const bool all_name_nodes = std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
      return names_node(network.nodes, piece);
    });
    // The count includes repeats, and an input listing as many pieces as there are nodes is
    // ignored, since ringing them all would tell nothing. An input without pieces passes but adds
    // no ring.
    if (pieces.size() >= network.nodes.size() || !all_name_nodes) continue;
    for (const std::string& piece : pieces) add_once(ringed, piece);
  }
  return ringed;
}

// ---- The drawing and its texts.

std::string small_text(double x, double y, std::string_view escaped) {
  // The text goes into the markup as it stands, so callers must pass it through svg_escape first.
  return "<text class=\"obp-vt\" x=\"" + svg_fixed1(x) + "\" y=\"" + svg_fixed1(y) +
         "\" text-anchor=\"middle\">" + std::string(escaped) + "</text>";
}

void draw_edges(std::string& body, const Network& network, const std::vector<Point>& positions) {
  // The search must succeed, as its result indexes positions directly; it does because
  // find_network entered both ends of every edge in the node list.
  const auto at = [&](const std::string& node) {
    return positions[static_cast<std::size_t>(std::find(network.nodes.begin(), network.nodes.end(), node) -
                                              network.nodes.begin())];
  };
  const bool weights_fit = network.edges.size() <= kMostWeightedEdges;
  for (const rt::Edge& edge : network.edges) {
    const auto [x1, y1] = at(edge.from);
    const auto [x2, y2] = at(edge.to);
    body += "<line class=\"obp-k\" x1=\"" + svg_fixed1(x1) + "\" y1=\"" + svg_fixed1(y1) + "\" x2=\"" +
            svg_fixed1(x2) + "\" y2=\"" + svg_fixed1(y2) + "\"/>";
    if (weights_fit && edge.weight) {
      // The weight sits 4 units right of and 4 above the middle of the edge, so that it does not
      // lie right on the line.
      body += small_text((x1 + x2) / 2 + 4, (y1 + y2) / 2 - 4, svg_escape(fig_number(*edge.weight, 4)));
    }
  }
}

void draw_nodes(std::string& body, const Network& network, const std::vector<Point>& positions,
                const AnswerMarks& marks, const std::vector<std::string>& ringed) {
  // Ring and label distances derive from this radius: with up to 16 nodes it is 13, the ring gets
  // 18 and the label stands 28 below the centre.
  const double r = network.nodes.size() <= kMostLargeNodes ? 13 : 9;
  for (std::size_t i = 0; i < network.nodes.size(); ++i) {
    const std::string& node = network.nodes[i];
    const std::string cx = svg_fixed1(positions[i].first);
    const std::string cy = svg_fixed1(positions[i].second);
    // The ring is written before the node's own circle, which therefore lies on top of it.
    if (names_node(ringed, node)) {
      body += "<circle class=\"obp-k\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + svg_fixed1(r + 5) + "\"/>";
    }
    // Only the text shown inside the circle is shortened; filling and ringing go by the full name,
    // so nodes that look alike are still told apart.
    body += "<circle class=\"" + std::string(names_node(marks.filled, node) ? "obp-d" : "obp-d4") +
            "\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + svg_number(r) +
            "\"/><text class=\"obp-bt\" x=\"" + cx + "\" y=\"" + svg_fixed1(positions[i].second + 4.5) +
            "\" text-anchor=\"middle\">" + svg_escape(fig_truncate_text(node, kNodeTextLength)) + "</text>";
    if (marks.labels && i < marks.labels->texts.size()) {
      body +=
          small_text(positions[i].first, positions[i].second + r + 15, svg_escape(marks.labels->texts[i]));
    }
  }
}

std::string title_of(const Network& network) {
  if (!network.from_input) return "The computed " + network.name + " as a graph";
  return "The network of " + network.name + " (" + std::to_string(network.nodes.size()) + " nodes, " +
         std::to_string(network.edges.size()) + " edges)";
}

std::string caption_of(const Network& network, bool at_coordinates, const AnswerMarks& marks,
                       const std::vector<std::string>& ringed) {
  const bool weighted = std::any_of(network.edges.begin(), network.edges.end(),
                                    [](const rt::Edge& e) { return e.weight.has_value(); });
  // Each further sentence is added only when its kind of mark exists, so the caption does not
  // explain marks that the drawing lacks.
  std::string caption = "The " + std::to_string(network.edges.size()) + " edges as given" +
                        (weighted ? " (weights written on them)" : "") + ", drawn " +
                        (at_coordinates ? "at the given coordinates" : "with the nodes on a circle") + ".";
  if (!marks.filled.empty())
    caption += " Filled: nodes named by the answer (" + fig_joined(marks.filled, ", ") + ").";
  if (!ringed.empty()) caption += " Ringed: nodes named in the inputs (" + fig_joined(ringed, ", ") + ").";
  if (marks.labels) caption += " Under each node: its " + marks.labels->symbol + ".";
  return caption;
}

}  // namespace

std::vector<std::string> fig_split_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The equality allows a last, empty pass for a text that ends in a separator; substr accepts a
  // start at the very end. When no separator is left, start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(",; ", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text::trim_white_space(text.substr(start, end - start));
    if (!piece.empty()) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

std::optional<FigureDraft> fig_draw_network(const FigureContext& context) {
  const std::optional<Network> network = find_network(context);
  if (!network) return std::nullopt;
  // A missing result is no failure here: it selects the circle, and the caption is told which of
  // the two was used.
  const std::optional<std::vector<Point>> coordinates = matrix_coordinates(context, network->nodes);
  const std::vector<Point> positions =
      coordinates ? scaled_positions(*coordinates) : circle_positions(network->nodes.size());
  const AnswerMarks marks = answer_marks(context, network->nodes);
  const std::vector<std::string> ringed = ringed_nodes(context, *network);
  FigureDraft figure;
  svg_mark_label(figure.body, context.summary);
  draw_edges(figure.body, *network, positions);
  draw_nodes(figure.body, *network, positions, marks, ringed);
  figure.title = title_of(*network);
  figure.caption = caption_of(*network, coordinates.has_value(), marks, ringed);
  return figure;
}

}  // namespace ob::figures
