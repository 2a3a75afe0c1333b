#pragma once
// The dispatcher's own copy of each capability's inputs: their names in the pack's order and
// what an optional input is when the request leaves it out. It agrees with the built-in pack.

#include <optional>
#include <span>
#include <string_view>

#include "core/native_dispatch.h"
#include "runtime/value.h"

namespace ob::control {

enum class WhenAbsent { Required, None, Float, Str };

struct DeclaredInput {
  std::string_view name;
  WhenAbsent when_absent = WhenAbsent::Required;
  double number = 0.0;    // the default of a Float input
  std::string_view text;  // the default of a Str input
};

struct DeclaredProcedure {
  std::string_view key;
  std::span<const DeclaredInput> inputs;
};

// The 97 capabilities of the control model.
std::span<const DeclaredProcedure> declared_procedures();

// The value an absent optional input takes.
rt::PyValue default_value(const DeclaredInput& input);

// Fresh runtime values of the inputs in declared order, an absent optional input as its
// default; nothing when a required input is absent.
std::optional<rt::ValueList> input_values(std::span<const DeclaredInput> inputs,
                                          const core::ProcedureArgs& args);

}  // namespace ob::control
