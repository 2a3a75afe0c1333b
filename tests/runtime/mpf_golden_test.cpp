// The mpf arithmetic, folding, comparisons and texts against tests/golden/mpf.txt, written by
// tests/oracles/mpf_golden.py from exact fractions and an independent multiple-precision library.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>

#include "golden_cases.h"
#include "mpf_exact_text.h"
#include "mpf_precision_scope.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/number_builtins.h"
#include "runtime/power.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

using golden::Operands;
using golden::Outcome;

// The whole text must be decimal digits: an empty text, a sign or anything left after the number
// gives nothing, which the caller passes on as a line it cannot run.
std::optional<std::uint64_t> precision_of(std::string_view text) {
  std::uint64_t bits = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), bits);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return bits;
}

// An mpf result is written exactly; every other result as its repr.
Outcome exact_outcome(const PyResult& result) {
  if (result.ok() && result.value().is(Kind::Mpf)) {
    return Outcome::of_text("mpf:" + testing::mpf_exact_text(value_as_mpf(result.value())));
  }
  return Outcome::of_result(result);
}

using Binary = PyResult (*)(const PyValue&, const PyValue&);

// An unknown operator gives nothing, so the "op" line reports no outcome instead of running some
// default operation.
std::optional<Binary> operator_named(std::string_view op) {
  if (op == "+") return value_add;
  if (op == "-") return value_sub;
  if (op == "*") return value_mul;
  if (op == "/") return value_truediv;
  if (op == "**") return value_pow;
  return std::nullopt;
}

// "op", "neg" and "abs" lines name the precision first.
golden::Function at_precision(const char* operands, std::function<PyResult(const Operands&)> run) {
  // The precision is the first text operand. Texts and values are numbered separately, so in a
  // "tv" line the number is values[0], not values[1].
  return {operands, [run](const Operands& in) -> std::optional<Outcome> {
            std::optional<std::uint64_t> bits = precision_of(in.texts[0]);
            if (!bits) return std::nullopt;
            // The scope must outlive both the operation and the writing of its result. It ends
            // when the lambda returns, so the next golden line starts from the thread's earlier
            // precision.
            testing::MpfPrecisionScope scope(*bits);
            return exact_outcome(run(in));
          }};
}

golden::Function comparison(Result<bool> (*compare)(const PyValue&, const PyValue&)) {
  return {"vv", [compare](const Operands& in) -> std::optional<Outcome> {
            // A comparison may fail instead of answering; the error is then the outcome to match
            // against the golden file.
            Result<bool> answer = compare(in.values[0], in.values[1]);
            return answer.ok() ? Outcome::of_text(answer.value() ? "True" : "False")
                               : Outcome::of_error(answer.error());
          }};
}

const golden::Functions& functions() {
  // Built on the first call and kept for the whole run. The keys are the function names of the
  // golden file, and the letters beside them give the operands in order: t for a text, v for a
  // value.
  static const golden::Functions table = {
      {"op",
       {"ttvv",
        [](const Operands& in) -> std::optional<Outcome> {
          // texts[0] is the precision, so the operator is the second text.
          std::optional<Binary> op = operator_named(in.texts[1]);
          if (!op) return std::nullopt;
          // The operator is known only once the line is read, so the wrapper is made here for each
          // line and run at once with the same operands; it reads the precision from texts[0]
          // itself.
          return at_precision("ttvv",
                              [op](const Operands& args) { return (*op)(args.values[0], args.values[1]); })
              .run(in);
        }}},
      {"neg", at_precision("tv", [](const Operands& in) { return value_neg(in.values[0]); })},
      {"abs", at_precision("tv", [](const Operands& in) { return builtin_abs(in.values[0]); })},
      {"repr",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_text(value_repr(in.values[0]));
        }}},
      {"int",
       {"v",
        [](const Operands& in) -> std::optional<Outcome> {
          return Outcome::of_result(builtin_int(in.values[0]));
        }}},
      {"==",
       {"vv",
        [](const Operands& in) -> std::optional<Outcome> {
          // Equality gives a plain bool with no error case, so it does not go through
          // comparison().
          return Outcome::of_text(value_eq(in.values[0], in.values[1]) ? "True" : "False");
        }}},
      {"<", comparison(value_lt)},
      {"<=", comparison(value_le)},
      {"order",
       {"vv",
        [](const Operands& in) -> std::optional<Outcome> {
          Result<Ordering> order = value_cmp_order(in.values[0], in.values[1]);
          if (!order.ok()) return Outcome::of_error(order.error());
          static constexpr const char* names[] = {"less", "equal", "greater"};
          // The enumerator serves as the index, so Ordering must keep the values 0, 1 and 2 for
          // less, equal and greater.
          return Outcome::of_text(names[static_cast<int>(order.value())]);
        }}},
  };
  return table;
}

TEST(MpfGolden, MatchesTheIndependentOracle) {
  golden::expect_file_matches("mpf.txt", functions());
}

}  // namespace
}  // namespace ob::rt
