/*
 * Matches named arguments to the declared inputs, giving one value per declaration in the same
 * order, so that a body can read them by position. Arguments with undeclared names are ignored.
 */
#include "framework/procedure_inputs.h"

#include <string>

#include "runtime/convert.h"

namespace ob::control {
namespace {

rt::PyValue default_value(const DeclaredInput& input) {
  switch (input.when_absent) {
    case WhenAbsent::Float: return rt::PyValue::from_float(input.number);
    case WhenAbsent::Str: return rt::make_str(input.text);
    // input_values returns before asking for a required input's default, so None here serves
    // absent optional inputs.
    case WhenAbsent::Required:
    case WhenAbsent::None: break;
  }
  return rt::PyValue::none();
}

}  // namespace

std::optional<rt::ValueList> input_values(std::span<const DeclaredInput> inputs,
                                          const core::ProcedureArgs& args) {
  rt::ValueList values;
  values.reserve(inputs.size());
  for (const DeclaredInput& input : inputs) {
    const auto found = args.find(std::string(input.name));
    if (found != args.end()) {
      values.push_back(rt::value_from_input(found->second));
    } else if (input.when_absent == WhenAbsent::Required) {
      return std::nullopt;
    } else {
      values.push_back(default_value(input));
    }
  }
  return values;
}

}  // namespace ob::control
