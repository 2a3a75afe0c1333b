#pragma once
// The boundary between the engine and a model's procedure library: typed inputs go in, named
// JSON items with the residual of a re-computation come out. No runtime value crosses it.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "json/json_value.h"
#include "runtime/typed_input.h"

namespace ob::core {

// Input name to typed input, for the inputs the request supplied.
using ProcedureArgs = std::unordered_map<std::string, rt::TypedInput>;

struct ProcedureDone {
  std::vector<std::pair<std::string, json::Value>> items;  // in the order of the result dict
  double residual = 0.0;
};
struct ProcedureRefused {
  std::string message;
};
struct ProcedureDeclined {};

using ProcedureOutcome = std::variant<ProcedureDone, ProcedureRefused, ProcedureDeclined>;

// The dispatcher a procedure library stores in its model record.
using NativeDispatch = ProcedureOutcome (*)(std::string_view key, const ProcedureArgs& args);

}  // namespace ob::core
