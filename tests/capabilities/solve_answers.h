#pragma once
// Capabilities end to end: a request goes through the engine's JSON solve entry and the answer's
// values must equal the documented ones to the last printed digit; a refusal must carry its exact
// message. The tables of each capability group use these checks.

#include <string>
#include <string_view>
#include <vector>

#include "core/native_dispatch.h"
#include "json/json_value.h"

namespace ob::capability_tests {

json::Value parse(std::string_view text);
json::Value solve(std::string_view key, std::string_view inputs);
std::string text_of(const json::Value& object, std::string_view name);
// The answer's values as one object, output name to value, in the answer's order.
json::Value values_of(const json::Value& answer);
// The numbers of a value, a number or nested lists of them, in order; NaN for anything else.
std::vector<double> numbers_of(const json::Value& v);

// One answered case: the values of every output, in output order.
struct Solved {
  const char* key;
  const char* inputs;
  const char* outputs;
};

// One refused case: the procedure's own text; the answer puts the capability's name in front.
struct Refused {
  const char* key;
  const char* inputs;
  const char* message;
};

// One refusal of a body reached through the dispatcher with inputs that the engine's typing
// would never let through.
struct RefusedDirectly {
  const char* key;
  core::ProcedureArgs args;
  const char* message;
};

// Numbers must be the same double, zero's sign included; lists and complex values item by item.
void expect_solved(const Solved& c);
void expect_refused(const Refused& c);
void expect_refused_directly(const RefusedDirectly& c);

inline constexpr const char* kOutOfRange = "the result is out of the floating-point range for these inputs";

}  // namespace ob::capability_tests
