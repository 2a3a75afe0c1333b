#pragma once
// The check harness: no result is shown unless a second run of the same body from the same
// inputs agrees with it. It classifies the body's result (a refusal, a defect or a result),
// holds it to the one range rule (shown_in_normal_range), turns it into named JSON items,
// re-runs the body and measures the disagreement.

#include <span>

#include "core/native_dispatch.h"
#include "framework/procedure_body.h"
#include "framework/procedure_inputs.h"
#include "runtime/value.h"

namespace ob::control {

core::ProcedureOutcome check_procedure(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                       rt::PyResult first, const core::ProcedureArgs& args);

// How far two results of one output are apart: 0.0 when equal, a relative difference for
// numbers, +infinity for values that cannot be compared or disagree in kind, length or finiteness.
rt::PyResult value_difference(const rt::PyValue& a, const rt::PyValue& b);

}  // namespace ob::control
