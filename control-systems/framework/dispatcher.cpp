#include "framework/dispatcher.h"

#include "framework/body_registry.h"
#include "framework/check_harness.h"

namespace ob::control {

core::ProcedureOutcome run_procedure(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                     const core::ProcedureArgs& args) {
  std::optional<rt::ValueList> values = input_values(inputs, args);
  if (!values) return core::ProcedureDeclined{};
  rt::PyResult first = body(*values);
  values.reset();  // the body's inputs are released before the re-run makes its own
  return check_procedure(body, inputs, std::move(first), args);
}

core::ProcedureOutcome dispatch_procedure(std::string_view key, const core::ProcedureArgs& args) {
  const ProcedureEntry* entry = find_procedure_entry(key);
  if (entry == nullptr || entry->body == nullptr) return core::ProcedureDeclined{};
  return run_procedure(entry->body, entry->declared->inputs, args);
}

}  // namespace ob::control
