#pragma once
// The shared brief runtime values, and a result shown as one text: the value's repr (so 3 and
// 3.0 differ) or the error's debug text. Cases become tables of expected texts.

#include <string>

#include "runtime/text_forms.h"
#include "runtime/value.h"
#include "test_values.h"

namespace ob::control::test_values {

using namespace ob::test_values;

inline std::string shown(const rt::PyResult& result) {
  return result ? rt::value_repr(result.value()) : result.error().debug_text();
}
inline std::string shown(const rt::Status& status) {
  return status ? "None" : status.error().debug_text();
}
// One row of a table of cases: the input and the shown result expected of it.
struct OneValue {
  PyValue x;
  std::string expected;
};

// The debug text of a refusal with this message.
inline std::string refused(const std::string& message) {
  return "Value(\"" + message + "\")";
}

}  // namespace ob::control::test_values
