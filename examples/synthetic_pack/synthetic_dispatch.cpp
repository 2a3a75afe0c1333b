/*
 * Finds a procedure by its key in a fixed table and runs it on the request's inputs; a key that is
 * not in the table is declined. The helpers the procedures share are here too: they read a text
 * input, pay for work before it is done, and wrap the result as refused or answered.
 */
#include <array>
#include <cmath>
#include <string_view>

#include "procedures.h"
#include "runtime/text_forms.h"
#include "runtime/work_meter.h"
#include "synthetic_pack.h"

namespace ob::synthetic {
namespace {

using Procedure = core::ProcedureOutcome (*)(const core::ProcedureArgs&);

constexpr std::array<std::pair<std::string_view, Procedure>, 6> kProcedures = {{
    {"syn_genotype_cross", genotype_cross},
    {"syn_xor_list", xor_list},
    {"syn_formula_truth", formula_truth},
    {"syn_shortest_path", shortest_path},
    {"syn_letter_shift", letter_shift},
    {"syn_word_score", word_score},
}};

}  // namespace

const std::string& text_arg(const core::ProcedureArgs& args, const std::string& name) {
  // Static, so that the returned reference stays valid after the call.
  static const std::string kEmpty;
  const auto found = args.find(name);
  if (found == args.end()) return kEmpty;
  // An input of another type reads as empty, just like a missing one.
  const auto* text = std::get_if<std::string>(&found->second);
  return text != nullptr ? *text : kEmpty;
}

bool charge(std::uint64_t steps) {
  // Taken one by one, so counting stops at the first step that fails.
  for (std::uint64_t i = 0; i < steps; ++i) {
    if (!rt::work_step().ok()) return false;
  }
  return true;
}

json::Value number_value(double x) {
  // JSON has no way to write infinity or NaN.
  return std::isfinite(x) ? json::Value::number(rt::float_repr(x)) : json::Value();
}

core::ProcedureOutcome refused(std::string message) {
  return core::ProcedureRefused{std::move(message)};
}

// Every procedure here is a plain deterministic function of its inputs: a re-run agrees exactly.
core::ProcedureOutcome answered(std::vector<std::pair<std::string, json::Value>> items) {
  return core::ProcedureDone{std::move(items), 0.0};
}

core::ProcedureOutcome synthetic_dispatch(std::string_view key, const core::ProcedureArgs& args) {
  for (const auto& [name, procedure] : kProcedures) {
    if (name == key) return procedure(args);
  }
  return core::ProcedureDeclined{};
}

}  // namespace ob::synthetic
