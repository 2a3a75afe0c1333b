#pragma once
// Laying out formula trees into boxes. `layout_node` dispatches on a node's tag; each construct has
// its own layout. Layout never fails: a node it cannot read gives an empty box. It is only meant for
// trees that passed `validate_math`, which also bounds their depth.

#include <string_view>
#include <vector>

#include "json/json_value.h"
#include "typeset/font_service.h"
#include "typeset/math_box.h"

namespace ob::typeset {

MathBox layout_node(const MathContext& context, const json::Value& node, const MathStyle& style);

// The children of a row side by side, with operator, word and punctuation spacing.
MathBox layout_row(const MathContext& context, const json::Array& children, const MathStyle& style);

MathBox layout_fraction(const MathContext& context, const json::Value& numerator,
                        const json::Value& denominator, bool rule, const MathStyle& style);

// A root over the radicand; `index` may be null.
MathBox layout_radical(const MathContext& context, const json::Value& radicand, const json::Value* index,
                       const MathStyle& style);

// `subscript` and `superscript` may be null (absent).
MathBox layout_scripts(const MathContext& context, const json::Value& base, const json::Value* subscript,
                       const json::Value* superscript, const MathStyle& style);

// A limit that is null (absent) or JSON null is not set.
MathBox layout_big_operator(const MathContext& context, std::string_view op, const json::Value* lower,
                            const json::Value* upper, const MathStyle& style);

MathBox layout_accent(const MathContext& context, std::string_view kind, const json::Value& body,
                      const MathStyle& style);

MathBox layout_delimited(const MathContext& context, std::string_view open, std::string_view close,
                         MathBox body, float size);

// A drawn delimiter from `top` above the baseline to `bottom` below it.
MathBox stretchy_delimiter(const MathContext& context, std::string_view text, float top, float bottom,
                           float size);

// The 17 points of a round parenthesis between the two heights (y downward).
std::vector<Point> paren_points(float top_y, float bottom_y, float width, bool closing);

MathBox layout_matrix(const MathContext& context, const json::Value& rows, std::string_view open,
                      std::string_view close, std::string_view alignment, float size, float base_size);

}  // namespace ob::typeset
