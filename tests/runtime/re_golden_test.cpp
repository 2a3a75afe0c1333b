// The re module's pattern and match methods against CPython 3.11, case by case. The golden file
// is written by tests/oracles/re_golden.py (its header says which cases it keeps to); this test
// only reads it.

#include <gtest/gtest.h>

#include "golden_cases.h"
#include "runtime/convert.h"
#include "runtime/methods.h"
#include "runtime/re_module.h"

namespace ob::rt {
namespace re_golden_test {

using golden::Operands;
using golden::Outcome;

// The pattern of a line compiled, or nothing when the line's pattern operand is not a str.
std::optional<PyResult> compiled(const PyValue& pattern) {
  if (!pattern.is(Kind::Str)) return std::nullopt;
  return re_compile(pattern.as_str());
}

const golden::Functions& functions() {
  static const golden::Functions table = {
      {"re",
       {"vtv",
        [](const Operands& in) -> std::optional<Outcome> {
          std::optional<PyResult> pattern = compiled(in.values[0]);
          Result<ValueList> args = value_to_list(in.values[1]);
          if (!pattern || !args.ok()) return std::nullopt;
          if (!pattern->ok()) return Outcome::of_error(pattern->error());
          return Outcome::of_result(call_method(pattern->value(), in.texts[0], args.value()));
        }}},
      {"match",
       {"vvtv",
        [](const Operands& in) -> std::optional<Outcome> {
          std::optional<PyResult> pattern = compiled(in.values[0]);
          Result<ValueList> args = value_to_list(in.values[2]);
          if (!pattern || !pattern->ok() || !args.ok()) return std::nullopt;
          PyResult found = call_method(pattern->value(), "search", {in.values[1]});
          if (!found.ok() || !found.value().is(Kind::Match)) return std::nullopt;
          return Outcome::of_result(call_method(found.value(), in.texts[0], args.value()));
        }}},
  };
  return table;
}

TEST(ReGolden, MatchesCPython) {
  golden::expect_file_matches("re.txt", functions());
}

}  // namespace re_golden_test
}  // namespace ob::rt
