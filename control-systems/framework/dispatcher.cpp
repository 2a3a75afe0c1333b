#include "framework/dispatcher.h"

#include <optional>

#include "framework/body_registry.h"
#include "framework/check_harness.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The first run, held to a request's work budget from its inputs on; the check's re-run is held
// to one of its own from the same point, so it refuses exactly where this run does and never for
// the work this run took.
std::optional<rt::PyResult> first_run(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                      const core::ProcedureArgs& args) {
  const rt::RequestWork run;
  std::optional<rt::ValueList> values = input_values(inputs, args);
  if (!values) return std::nullopt;
  return body(*values);
}

}  // namespace

core::ProcedureOutcome run_procedure(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                     const core::ProcedureArgs& args) {
  std::optional<rt::PyResult> first = first_run(body, inputs, args);
  if (!first) return core::ProcedureDeclined{};
  return check_procedure(body, inputs, std::move(*first), args);
}

core::ProcedureOutcome dispatch_procedure(std::string_view key, const core::ProcedureArgs& args) {
  const ProcedureEntry* entry = find_procedure_entry(key);
  if (entry == nullptr || entry->body == nullptr) return core::ProcedureDeclined{};
  return run_procedure(entry->body, entry->declared->inputs, args);
}

}  // namespace ob::control
