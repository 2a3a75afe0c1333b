#pragma once
// The self-test's MATH check: every formula tree of the model document through the typesetter.

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/model_document.h"
#include "json/json_value.h"
#include "selftest/selftest_report.h"

namespace ob::desktop {

// A laid-out formula: width, height above the baseline, depth below it.
struct FormulaBox {
  float width = 0;
  float height = 0;
  float depth = 0;
};

// The typesetter's tree check and layout at a font size: the box, or the check's message for a
// malformed tree. When empty, trees are counted but none is typeset.
using LayOutFormula =
    std::function<std::variant<FormulaBox, std::string>(const json::Value& tree, float font_size)>;

// The box when it is drawable (width above 0, every size finite), else the failure message.
std::variant<FormulaBox, std::string> check_formula(const LayOutFormula& lay_out, const json::Value& tree,
                                                    float font_size);

// Formulas at font size 21, condition trees at 15.5.
MathCounts check_formulas(const ModelDocument& document, std::string_view model_id,
                          const LayOutFormula& lay_out);

}  // namespace ob::desktop
