/*
 * Each formula tree and condition tree of the document goes through the caller's typesetter, and
 * the outcomes are tallied. A tree succeeds only when its box passes the size check; otherwise the
 * message joins the failures under its model and key. The typesetter is a parameter, so the
 * counting does not depend on fonts.
 */
#include "selftest/formula_check.h"

#include <charconv>
#include <cmath>

namespace ob::desktop {
namespace {

constexpr float kFormulaSize = 21.0f;
constexpr float kConditionSize = 15.5f;

// The shortest digits that read back to the same float, written out in full without an
// exponent: 1e20 as 100000000000000000000, 1e-5 as 0.00001.
std::string shortest(float x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  char buffer[32];
  // A float needs at most nine significant digits, so sign, point and exponent fit the buffer
  // easily and the error code is not examined.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view text(buffer, end);
  const std::size_t mark = text.find('e');
  int exponent = 0;
  // from_chars accepts a minus but no plus, so the plus of "e+03" is stepped over.
  std::from_chars(text.data() + mark + 1 + (text[mark + 1] == '+'), text.data() + text.size(), exponent);
  std::string digits;
  for (char c : text.substr(0, mark))
    if (c >= '0' && c <= '9') digits += c;
  const std::string sign = std::signbit(x) ? "-" : "";
  // 1234.5 arrives as 1.2345e+03: digits "12345" and point 4 give 1234.5. For 1e-05 the point is
  // -4, so four zeros go between "0." and the 1.
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) return sign + "0." + std::string(-point, '0') + digits;
  if (static_cast<std::size_t>(point) >= digits.size())
    return sign + digits + std::string(point - digits.size(), '0');
  return sign + digits.substr(0, point) + "." + digits.substr(point);
}

}  // namespace

std::variant<FormulaBox, std::string> check_formula(const LayOutFormula& lay_out, const json::Value& tree,
                                                    float font_size) {
  std::variant<FormulaBox, std::string> laid_out = lay_out(tree, font_size);
  if (const FormulaBox* box = std::get_if<FormulaBox>(&laid_out)) {
    // Written as a negated comparison so that zero and negative widths both fail. Height and depth
    // need only be finite, since a box may have nothing above or below the baseline.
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
    // A formula with text but no tree counts here and is never typeset, which is how the report
    // arrives at its shown-as-text number.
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
      // A condition without a tree is neither a success nor a failure; it has already been counted
      // among the conditions.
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
