#include "selftest/formula_check.h"

#include <charconv>
#include <cmath>

namespace ob::desktop {
namespace {

constexpr float kFormulaSize = 21.0f;
constexpr float kConditionSize = 15.5f;

std::string shortest(float x) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, end);
}

}  // namespace

std::variant<FormulaBox, std::string> check_formula(const LayOutFormula& lay_out, const json::Value& tree,
                                                    float font_size) {
  std::variant<FormulaBox, std::string> laid_out = lay_out(tree, font_size);
  if (const FormulaBox* box = std::get_if<FormulaBox>(&laid_out)) {
    if (!std::isfinite(box->width) || !(box->width > 0) || !std::isfinite(box->height) ||
        !std::isfinite(box->depth)) {
      return "empty or not finite: " + shortest(box->width) + " x " + shortest(box->height) + "+" +
             shortest(box->depth);
    }
  }
  return laid_out;
}

MathCounts check_formulas(const ModelDocument& document, std::string_view model_id,
                          const LayOutFormula& lay_out) {
  MathCounts counts;
  const std::string model(model_id);
  for (const auto& [key, cap] : document.caps) {
    if (!cap.eq.empty() || cap.math) ++counts.formulas;
    counts.conditions += static_cast<unsigned>(cap.conditions.size());
    if (!lay_out) continue;
    if (cap.math) {
      auto checked = check_formula(lay_out, *cap.math, kFormulaSize);
      if (std::holds_alternative<FormulaBox>(checked)) {
        ++counts.typeset;
      } else {
        counts.failures.push_back(model + "/" + key + ": " + std::get<std::string>(checked));
      }
    }
    for (const std::optional<json::Value>& tree : cap.cond_math) {
      if (!tree) continue;
      auto checked = check_formula(lay_out, *tree, kConditionSize);
      if (std::holds_alternative<FormulaBox>(checked)) {
        ++counts.conditions_with_typeset_math;
      } else {
        counts.failures.push_back(model + "/" + key + " (condition): " + std::get<std::string>(checked));
      }
    }
  }
  return counts;
}

}  // namespace ob::desktop
