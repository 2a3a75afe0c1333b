#pragma once
// Moving a single-input single-output system between its transfer function and its state-space
// model: the characteristic polynomial by Faddeev-LeVerrier, the controllable canonical form,
// and the transfer function of a state-space model from the recursion matrices.

#include "framework/state_space_model.h"
#include "numerics/tf_input_check.h"
#include "runtime/value.h"

namespace ob::control {

// (coefficients of det(sI - A), highest power first and leading 1 in the entries' kind;
//  the recursion matrices M_1 ... M_n). It stays a runtime tuple: its typed fast paths form the
// same value, and the comparisons of both paths read it as one.
rt::PyResult char_poly(const rt::PyValue& A);
// char_poly(A)[0], the coefficients alone (the same steps and errors).
rt::PyResult char_poly_coefficients(const rt::PyValue& A);
// The controllable canonical form of num / den with every entry the exact Fraction of the given
// coefficients: in floats, num / den[0] and den / den[0] would be rounded before C = num - D den
// subtracts them, which leaves C little beyond that rounding where num is nearly D den.
rt::Result<StateSpace> tf_to_ss(const rt::PyValue& num, const rt::PyValue& den);
// num = C adj(sI - A) B + D det(sI - A) with all n + 1 coefficients, den monic.
rt::Result<TransferFunction> ss_to_tf(const StateSpace& model);

}  // namespace ob::control
