/*
 * Lays the whole formula out at full size first and returns that single box if it fits. Otherwise
 * the root row is cut at its wide spaces, the segments are measured and packed into rows, and each
 * row is laid out afresh, since only that gives its real width. Conditions skip the cutting and go
 * straight to a smaller size.
 */
#include "typeset/formula_lines.h"

#include "typeset/layout.h"
#include "typeset/math_tree.h"

namespace ob::typeset {
namespace {

using json::Value;

MathStyle display_style(float size) {
  return MathStyle{size, size, true};
}

// A child that ends a segment: a space of at least 0.99 em.
bool is_break(const Value& child) {
  if (node_tag(child) != "s") return false;
  const Value* em = element(child, 1);
  return em != nullptr && em->is_number() && em->to_double().value_or(0.0) >= 0.99;
}

// The formula cut at its wide spaces, which are dropped; a root that is not a row is one segment.
std::vector<Value> segments(const Value& tree) {
  const Value* children = element(tree, 1);
  if (node_tag(tree) != "g" || children == nullptr || !children->is_array()) return {tree};
  std::vector<Value> found;
  json::Array current;
  for (const Value& child : children->items()) {
    // A wide space with nothing before it does not cut; it falls through and stays at the start of
    // the next segment.
    if (is_break(child) && !current.empty()) {
      found.push_back(row_node(std::move(current)));
      // The array was moved from, so clear() puts it back into a known empty state before reuse.
      current.clear();
      continue;
    }
    current.push_back(child);
  }
  if (!current.empty()) found.push_back(row_node(std::move(current)));
  return found;
}

// Segments packed greedily into lines, joined by 1-em spaces.
std::vector<Value> pack_lines(const MathContext& context, std::vector<Value> parts, float max_width) {
  const MathStyle style = display_style(kFormulaSize);
  std::vector<Value> lines;
  json::Array line;
  float line_width = 0.0f;
  for (Value& part : parts) {
    const float width = layout_node(context, part, style).width;
    // kFormulaSize stands for the joining 1-em space: with 200 available, 21 + 120 + 60 = 201
    // starts a new line.
    if (!line.empty() && max_width < kFormulaSize + line_width + width) {
      lines.push_back(row_node(std::move(line)));
      line.clear();
      line_width = 0.0f;
    }
    if (!line.empty()) {
      line.push_back(Value::array({Value::string("s"), Value::number("1.0")}));
      line_width += kFormulaSize;
    }
    line.push_back(std::move(part));
    line_width += width;
  }
  if (!line.empty()) lines.push_back(row_node(std::move(line)));
  return lines;
}

}  // namespace

std::vector<MathBox> formula_lines(const MathContext& context, const Value& tree, float available) {
  const float max_width = max_of(available, kMinFormulaWidth);
  MathBox whole = layout_node(context, tree, display_style(kFormulaSize));
  if (whole.width <= max_width) return {std::move(whole)};
  std::vector<MathBox> boxes;
  for (const Value& line : pack_lines(context, segments(tree), max_width)) {
    MathBox box = layout_node(context, line, display_style(kFormulaSize));
    if (box.width > max_width) {
      const float f = max_of(max_width / box.width, 0.7f);
      box = layout_node(context, line, display_style(f * kFormulaSize));
    }
    boxes.push_back(std::move(box));
  }
  return boxes;
}

MathBox condition_box(const MathContext& context, const Value& tree, float available) {
  const float max_width = max_of(available, kMinFormulaWidth);
  const MathStyle style{kConditionSize, kConditionSize, false};
  MathBox box = layout_node(context, tree, style);
  if (box.width <= max_width) return box;
  // The floor is 0.75 * 15.5 = 11.625, so a very long condition can remain wider than max_width.
  const float size = max_of(kConditionSize * max_width / box.width, 0.75f * kConditionSize);
  return layout_node(context, tree, MathStyle{size, size, false});
}

}  // namespace ob::typeset
