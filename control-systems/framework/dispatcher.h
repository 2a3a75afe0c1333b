#pragma once
// The dispatcher: from a capability key to its procedure body and check harness.

#include <span>
#include <string_view>

#include "core/native_dispatch.h"
#include "framework/procedure_body.h"
#include "framework/procedure_inputs.h"

namespace ob::control {

// Declined for a key that is not one of the 97, for a key whose body is not written yet, and for
// a missing required input; otherwise the check harness's outcome.
core::ProcedureOutcome dispatch_procedure(std::string_view key, const core::ProcedureArgs& args);

// One body with its declared inputs: the inputs as runtime values (defaults filled), the body,
// then the check harness.
core::ProcedureOutcome run_procedure(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                     const core::ProcedureArgs& args);

}  // namespace ob::control
