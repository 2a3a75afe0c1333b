#pragma once
// The poles of a single-input state-feedback loop.

#include "runtime/value.h"

namespace ob::control {

// The eigenvalues of A - B K as `roots` gives them: tidied to 12 digits and
// sorted.
rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K);

}  // namespace ob::control
