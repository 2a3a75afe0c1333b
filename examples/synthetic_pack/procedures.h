#pragma once
// The synthetic procedures and the few helpers they share.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/native_dispatch.h"

namespace ob::synthetic {

core::ProcedureOutcome genotype_cross(const core::ProcedureArgs& args);
core::ProcedureOutcome xor_list(const core::ProcedureArgs& args);
core::ProcedureOutcome formula_truth(const core::ProcedureArgs& args);
core::ProcedureOutcome shortest_path(const core::ProcedureArgs& args);
core::ProcedureOutcome letter_shift(const core::ProcedureArgs& args);
core::ProcedureOutcome word_score(const core::ProcedureArgs& args);

// The longest text a procedure reads; every loop over a text is bounded by it.
inline constexpr std::size_t kMostTextBytes = 400;

// The text of a text input; empty when the request left it out.
const std::string& text_arg(const core::ProcedureArgs& args, const std::string& name);
// Counts runtime steps; false once the work limit is passed (the caller then declines).
bool charge(std::uint64_t steps);
// A finite number as JSON; null otherwise.
json::Value number_value(double x);
core::ProcedureOutcome refused(std::string message);
core::ProcedureOutcome answered(std::vector<std::pair<std::string, json::Value>> items);

}  // namespace ob::synthetic
