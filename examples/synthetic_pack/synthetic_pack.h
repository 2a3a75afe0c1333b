#pragma once
// A pack of small procedures from outside control engineering (a genetic cross, boolean lists
// and formulas, a shortest path, letter shifts and word scores), so that the figures only such
// capabilities reach can be drawn end to end, in the tests and from the developer tool.

#include <string_view>

#include "core/native_dispatch.h"
#include "core/pack.h"

namespace ob::synthetic {

// The synthetic procedures by key; any other key is declined.
core::ProcedureOutcome synthetic_dispatch(std::string_view key, const core::ProcedureArgs& args);

// The synthetic pack document of this folder, loaded once, with its dispatcher attached.
const core::Pack& synthetic_pack();

}  // namespace ob::synthetic
