#pragma once
// Moving a single-input single-output system between its transfer function and its state-space
// model: the characteristic polynomial by Faddeev-LeVerrier, the controllable canonical form,
// and the transfer function of a state-space model from the recursion matrices.

#include "numerics/tf_input_check.h"
#include "runtime/value.h"

namespace ob::control {

// x' = A x + B u, y = C x + D u (or its sampled form x_(k+1) = A x_k + B u_k): A a matrix, B and
// C vectors, D a number.
struct StateSpace {
  rt::PyValue A;
  rt::PyValue B;
  rt::PyValue C;
  rt::PyValue D;
};

// det(sI - A) by Faddeev-LeVerrier: its coefficients, highest power first and leading 1 in the
// entries' kind, and the recursion matrices M_1 ... M_n.
struct CharacteristicPolynomial {
  rt::PyValue coefficients;
  rt::PyValue matrices;
};

rt::Result<CharacteristicPolynomial> char_poly(const rt::PyValue& A);
// The controllable canonical form of num / den, in floats.
rt::Result<StateSpace> tf_to_ss(const rt::PyValue& num, const rt::PyValue& den);
// num = C adj(sI - A) B + D det(sI - A) with all n + 1 coefficients, den monic.
rt::Result<TransferFunction> ss_to_tf(const StateSpace& model);

}  // namespace ob::control
