#pragma once
// The runtime values a procedure body receives for its declared inputs.

#include <optional>
#include <span>

#include "core/native_dispatch.h"
#include "framework/declared_procedures.h"
#include "runtime/value.h"

namespace ob::control {

// Fresh runtime values of the inputs in declared order, an absent optional input as its
// default; nothing when a required input is absent.
std::optional<rt::ValueList> input_values(std::span<const DeclaredInput> inputs,
                                          const core::ProcedureArgs& args);

}  // namespace ob::control
