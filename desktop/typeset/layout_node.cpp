/*
 * Turns one tree node into a box by reading its tag and passing its children to the matching
 * layout. Those layouts call layout_node again for their parts, so the recursion follows the tree
 * and the style carries the size down. Leaves end it: text goes to layout_text, and a space is
 * just a width.
 */
#include "text/utf8.h"
#include "typeset/layout.h"
#include "typeset/math_tree.h"
#include "typeset/text_run.h"

namespace ob::typeset {
namespace {

using json::Value;

// Has static lifetime because argument() returns a reference to it.
const Value kNull;

// For children a construct requires: a missing one becomes a null value that can be passed by
// reference. Optional children go through element() instead, whose null pointer tells the layout
// that they are absent.
const Value& argument(const Value& node, std::size_t i) {
  const Value* value = element(node, i);
  return value != nullptr ? *value : kNull;
}

// A fraction draws its rule unless its fourth element is the integer 0.
bool has_rule(const Value& node) {
  const Value* flag = element(node, 3);
  if (flag == nullptr || !flag->is_number()) return true;
  // A number that yields no integer leaves the optional empty, and the rule is kept.
  const std::optional<std::int64_t> value = flag->to_int64();
  return !(value && *value == 0);
}

// Only the width is set, so a space never raises the row: 0.5 em at size 20 is 10 wide. A missing
// or non-numeric width gives 0.
MathBox space(const Value& node, float size) {
  MathBox box;
  const Value* em = element(node, 1);
  if (em != nullptr && em->is_number()) box.width = static_cast<float>(em->to_double().value_or(0.0)) * size;
  return box;
}

MathBox text_leaf(const MathContext& context, const Value& node, MathFamily family, float size,
                  Colour colour) {
  return layout_text(context.fonts, text_at(node, 1), family, size, colour);
}

MathBox identifier(const MathContext& context, const Value& node, const MathStyle& style) {
  MathBox box = text_leaf(context, node, MathFamily::MathItalic, style.size, context.colour);
  const std::string_view text = text_at(node, 1);
  // The text is one character when the length announced by its first byte equals its whole byte
  // length. The empty check has to come first because text[0] is read.
  box.single_letter =
      !text.empty() && text::utf8_sequence_length(static_cast<unsigned char>(text[0])) == text.size();
  return box;
}

}  // namespace

MathBox layout_node(const MathContext& context, const Value& node, const MathStyle& style) {
  const std::optional<std::string_view> found = node_tag(node);
  if (!found) return {};
  const std::string_view tag = *found;
  // Handled before the length test below, which would reject this two-character tag.
  if (tag == "^_")
    return layout_scripts(context, argument(node, 1), element(node, 2), element(node, 3), style);
  if (tag.size() != 1) return {};
  switch (tag[0]) {
    case 'g': {
      const Value& children = argument(node, 1);
      // Children that are not an array are laid out as an empty row.
      return layout_row(context, children.is_array() ? children.items() : json::Array(), style);
    }
    case 'i': return identifier(context, node, style);
    case 'k': return text_leaf(context, node, MathFamily::MathBold, style.size, context.colour);
    case 'n':
    case 'o':
    case 'p':
    case 'r': return text_leaf(context, node, MathFamily::Math, style.size, context.colour);
    // Prose is set slightly smaller than the maths around it and in its own colour.
    case 't': return text_leaf(context, node, MathFamily::Prose, 0.94f * style.size, context.prose_colour);
    case 's': return space(node, style.size);
    case 'f': return layout_fraction(context, argument(node, 1), argument(node, 2), has_rule(node), style);
    case 'q': return layout_radical(context, argument(node, 1), element(node, 2), style);
    case '_': return layout_scripts(context, argument(node, 1), element(node, 2), nullptr, style);
    case '^': return layout_scripts(context, argument(node, 1), nullptr, element(node, 2), style);
    case 'L':
      return layout_big_operator(context, text_at(node, 1), element(node, 2), element(node, 3), style);
    case 'a': return layout_accent(context, text_at(node, 1), argument(node, 2), style);
    case 'd':
      // The body is laid out first because the delimiters are chosen and sized from its finished
      // box.
      return layout_delimited(context, text_at(node, 1), text_at(node, 2),
                              layout_node(context, argument(node, 3), style), style.size);
    case 'm': {
      const Value* alignment = element(node, 4);
      // Without a string here the alignment falls back to "c".
      return layout_matrix(context, argument(node, 1), text_at(node, 2), text_at(node, 3),
                           alignment != nullptr && alignment->is_string() ? alignment->as_string() : "c",
                           style.size, style.base_size);
    }
    default: return {};
  }
}

}  // namespace ob::typeset
