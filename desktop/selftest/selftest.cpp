#include "selftest/selftest.h"

#include <cstdio>
#include <cstdlib>

#include "app/program_names.h"
#include "bridge/capability_form.h"
#include "bridge/compute_bridge.h"
#include "platform/threads.h"
#include "selftest/formula_check.h"
#include "selftest/question_check.h"

namespace ob::desktop {
namespace {

// A capability's worked example through the same road as a Compute press in the window.
// Figures join the visit once solved answers carry them; until then there are none to draw.
CapabilityVisit visit_capability(const ModelEntry& model, const std::string& key) {
  CapabilityVisit visit;
  std::optional<CapabilityForm> form = capability_form(key);
  if (!form) return visit;
  visit.in_data = true;
  visit.result = compute_request(model, *form).first;
  return visit;
}

// The own model's document, when the index lists the model; the checks walk nothing otherwise.
const ModelDocument* checked_document() {
  return find_index_model(model_index(), kOwnModelId) != nullptr ? document_of(kOwnModelId) : nullptr;
}

}  // namespace

SelftestSetup builtin_selftest_setup() {
  SelftestSetup setup;
  setup.display_name = display_name();
  setup.models = model_table();
  setup.index = &model_index();
  setup.visit = visit_capability;
  // No typesetter is part of the program yet: formulas are counted but not typeset.
  setup.check_questions = [] {
    const ModelDocument* document = checked_document();
    return document != nullptr ? check_questions(*document, kOwnModelId, read_with_engine) : AskCounts{};
  };
  setup.check_formulas = [] {
    const ModelDocument* document = checked_document();
    return document != nullptr ? check_formulas(*document, kOwnModelId, LayOutFormula()) : MathCounts{};
  };
  setup.threads = selftest_thread_count(processor_count());
  setup.verbose = std::getenv("OMBRIX_SELFTEST_VERBOSE") != nullptr;
  return setup;
}

int run_selftest() {
  return run_selftest_with(builtin_selftest_setup(), stdout, stderr);
}

}  // namespace ob::desktop
