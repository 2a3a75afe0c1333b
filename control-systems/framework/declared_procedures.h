#pragma once
// Each capability's inputs: their names in the pack's order and what an optional input is when
// the request leaves it out. assemble-data writes the table from the capability files, the same
// files the pack is assembled from.

#include <span>
#include <string_view>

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

// The capabilities of the control model, by key.
std::span<const DeclaredProcedure> declared_procedures();

}  // namespace ob::control
