#pragma once
// Fitting formulas to the width of the page: the main formula is broken into lines at its wide
// spaces (1 em or more) and an over-wide line is shrunk down to a floor; a condition is only
// shrunk, never broken.

#include <vector>

#include "json/json_value.h"
#include "typeset/font_service.h"
#include "typeset/math_box.h"

namespace ob::typeset {

inline constexpr float kFormulaSize = 21.0f;
inline constexpr float kConditionSize = 15.5f;
// Formulas are measured against at least this width, even in a narrower column.
inline constexpr float kMinFormulaWidth = 80.0f;

// The main formula's lines, top to bottom, for a column `available` wide (a validated tree).
std::vector<MathBox> formula_lines(const MathContext& context, const json::Value& tree, float available);

// A condition in the width left after its bullet (a validated tree).
MathBox condition_box(const MathContext& context, const json::Value& tree, float available);

}  // namespace ob::typeset
