// The runtime's texts and arithmetic against CPython 3.11's, case by case.
// The golden files are written once by tests/oracles/runtime_golden.py (see its header for the
// functions); this test only reads them. Each line names a function, its operands and the
// expected outcome: the repr of the result, or the error kind (and message where recorded).

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "golden_cases.h"
#include "runtime/arithmetic.h"
#include "runtime/power.h"
#include "runtime/text_forms.h"
#include "runtime/value.h"

namespace ob::rt {
namespace {

using golden::Operands;
using golden::Outcome;

BigInt as_big_integer(const PyValue& value) {
  return value.is(Kind::BigInt) ? value.as_bigint() : BigInt(static_cast<long>(value.as_int()));
}

const golden::Functions& functions() {
  static const golden::Functions table = {
      {"+", golden::binary(value_add)},
      {"-", golden::binary(value_sub)},
      {"*", golden::binary(value_mul)},
      {"/", golden::binary(value_truediv)},
      {"**", golden::binary(value_pow)},
      {"//", golden::binary(value_floordiv)},
      {"%", golden::binary(value_mod)},
      {"repr",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_text(value_repr(in.values[0]));
        }}},
      {"float_repr",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          if (!in.values[0].is(Kind::Float)) return std::nullopt;
          return Outcome::of_text(float_repr(in.values[0].as_float()));
        }}},
      {"format_g",
       {"vt",
        [](const Operands& in) -> std::optional<Outcome> {
          std::string_view count = in.texts[0];
          std::uint64_t digits = 0;
          auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), digits);
          if (!in.values[0].is(Kind::Float) || ec != std::errc() || ptr != count.data() + count.size())
            return std::nullopt;
          return Outcome::of_text(format_sig_digits(in.values[0].as_float(), digits));
        }}},
      {"int_to_decimal",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          const PyValue& n = in.values[0];
          if (!n.is(Kind::Int) && !n.is(Kind::BigInt)) return std::nullopt;
          Result<std::string> text = int_to_decimal(as_big_integer(n));
          return text.ok() ? Outcome::of_text(text.value()) : Outcome::of_error(text.error());
        }}},
  };
  return table;
}

class RuntimeGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(RuntimeGolden, MatchesCPython) {
  golden::expect_file_matches(GetParam(), functions());
}

INSTANTIATE_TEST_SUITE_P(Files, RuntimeGolden,
                         ::testing::Values("float_text.txt", "int_text.txt", "repr.txt", "arithmetic.txt",
                                           "power.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return golden::test_name(info.param);
                         });

}  // namespace
}  // namespace ob::rt
