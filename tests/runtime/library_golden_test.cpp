// The runtime's format(), str methods, math and cmath modules and sum() against CPython 3.11,
// case by case. The golden files are written by tests/oracles/format_golden.py,
// str_golden.py and math_golden.py (their headers list the runtime's deliberate differences);
// this test only reads them.

#include <gtest/gtest.h>

#include <string>

#include "golden_cases.h"
#include "runtime/cmath_module.h"
#include "runtime/convert.h"
#include "runtime/format_spec.h"
#include "runtime/iteration_builtins.h"
#include "runtime/math_module.h"
#include "runtime/methods.h"
#include "runtime/value.h"

namespace ob::rt {
namespace library_golden_test {

using golden::Operands;
using golden::Outcome;

// A module function called by its name (the line's text) on one runtime value.
golden::Function module_function(PyResult (*module_call)(std::string_view, const PyValue&)) {
  return {"tv", [module_call](const Operands& in) -> std::optional<Outcome> {
            return Outcome::of_result(module_call(in.texts[0], in.values[0]));
          }};
}

const golden::Functions& functions() {
  static const golden::Functions table = {
      {"format",
       {"vt",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_result(format_value(in.values[0], in.texts[0]));
        }}},
      {"method",
       {"vtv",
        [](const Operands& in) -> std::optional<Outcome> {
          Result<ValueList> args = value_to_list(in.values[1]);
          if (!args.ok()) return std::nullopt;
          return Outcome::of_result(call_method(in.values[0], in.texts[0], args.value()));
        }}},
      {"math", module_function(math_call)},
      {"atan2", golden::binary(math_atan2)},
      {"hypot", golden::binary(math_hypot)},
      {"fmod", golden::binary(math_fmod)},
      {"cmath", module_function(cmath_call)},
      {"sum",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_result(builtin_sum(in.values[0], std::nullopt));
        }}},
      {"sum_start",
       {"vv",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_result(builtin_sum(in.values[0], in.values[1]));
        }}},
  };
  return table;
}

class LibraryGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(LibraryGolden, MatchesCPython) {
  golden::expect_file_matches(GetParam(), functions());
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryGolden,
                         ::testing::Values("format.txt", "str_methods.txt", "math.txt", "cmath.txt",
                                           "sum.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return golden::test_name(info.param);
                         });

}  // namespace library_golden_test
}  // namespace ob::rt
