#include "selftest/selftest.h"

#include <cstdio>
#include <cstdlib>

#include "app/font_context.h"
#include "app/program_names.h"
#include "bridge/capability_form.h"
#include "bridge/compute_bridge.h"
#include "bridge/figure_bridge.h"
#include "platform/threads.h"
#include "selftest/formula_check.h"
#include "selftest/left_out_figures.h"
#include "selftest/question_check.h"
#include "typeset/formula_lines.h"
#include "typeset/layout.h"
#include "typeset/math_tree.h"

namespace ob::desktop {
namespace {

// Figures are drawn at their nominal size, light, to check that each one rasterises.
constexpr float kSelftestFigureScale = 1.0f;

// A capability's worked example through the same road as a Compute press in the window: the
// solve, then on the same thread the figures of its answer.
CapabilityVisit visit_capability(const ModelEntry& model, const std::string& key) {
  CapabilityVisit visit;
  std::optional<CapabilityForm> form = capability_form(key);
  if (!form) return visit;
  visit.in_data = true;
  auto [result, request_text] = compute_request(model, *form);
  visit.result = std::move(result);
  if (!visit.result.solved) return visit;
  for (const FigureItem& figure : compute_figures(model, request_text, false, kSelftestFigureScale)) {
    visit.figures.push_back(FigureOutcome{figure.slug, figure.image != nullptr});
    for (std::string& title : figures_left_out_in(figure.caption))
      visit.figures_left_out.push_back(std::move(title));
  }
  return visit;
}

// The own model's document, when the index lists the model; the checks walk nothing otherwise.
const ModelDocument* checked_document() {
  return find_index_model(model_index(), kOwnModelId) != nullptr ? document_of(kOwnModelId) : nullptr;
}

// Every formula and condition tree of the document typeset with the real fonts, as the page sets
// them: formulas in display style, conditions in text style.
MathCounts typeset_formulas(const ModelDocument& document) {
  const FontContext fonts;
  constexpr typeset::Colour kBlack = 0xFF000000u;
  const typeset::MathContext context{fonts.fonts(), kBlack, kBlack};
  return check_formulas(document, kOwnModelId,
                        [&](const json::Value& tree, float size) -> std::variant<FormulaBox, std::string> {
                          if (std::optional<std::string> problem = typeset::validate_math(tree))
                            return *problem;
                          const bool display = size == typeset::kFormulaSize;
                          const typeset::MathBox box =
                              typeset::layout_node(context, tree, typeset::MathStyle{size, size, display});
                          return FormulaBox{box.width, box.ascent, box.descent};
                        });
}

}  // namespace

SelftestSetup builtin_selftest_setup() {
  SelftestSetup setup;
  setup.display_name = display_name();
  setup.models = model_table();
  setup.index = &model_index();
  setup.visit = visit_capability;
  setup.check_questions = [] {
    const ModelDocument* document = checked_document();
    return document != nullptr ? check_questions(*document, kOwnModelId, read_with_ask) : AskCounts{};
  };
  setup.check_formulas = [] {
    const ModelDocument* document = checked_document();
    return document != nullptr ? typeset_formulas(*document) : MathCounts{};
  };
  setup.threads = selftest_thread_count(processor_count());
  setup.verbose = std::getenv("OMBRIX_SELFTEST_VERBOSE") != nullptr;
  return setup;
}

int run_selftest() {
  return run_selftest_with(builtin_selftest_setup(), stdout, stderr);
}

}  // namespace ob::desktop
