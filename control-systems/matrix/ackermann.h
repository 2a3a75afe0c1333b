#pragma once
// Single-input state feedback: the controllability matrix, Ackermann's pole placement in exact
// fractions, and the closed-loop matrix A - B K.

#include "runtime/value.h"

namespace ob::control {

// Wc = [b, A b, ..., A^(n-1) b] as n rows; entry [i][j] is component i of A^j b.
rt::PyResult ctrb_matrix(const rt::PyValue& A, const rt::PyValue& B);
// The gain row K (n Fractions) for which A - B K has the characteristic polynomial alpha.
rt::PyResult place_poles_ackermann(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& alpha);
// A - B K as n new rows: A[i][j] - B[i] * K[j], in the arguments' number kind.
rt::PyResult closed_loop_matrix(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K);

}  // namespace ob::control
