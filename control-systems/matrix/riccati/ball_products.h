#pragma once
// The matrix products of the Riccati solve's proof, on Arb's balls.

#include "numerics/arb_handles.h"

namespace ob::control {

// X Y and X^T on balls.
inline ArbMatrix ball_product(const ArbMatrix& X, const ArbMatrix& Y, slong prec) {
  ArbMatrix Z(X.rows(), Y.cols());
  arb_mat_mul(Z.get(), X.get(), Y.get(), prec);
  return Z;
}
inline ArbMatrix ball_transpose(const ArbMatrix& X) {
  ArbMatrix T(X.cols(), X.rows());
  arb_mat_transpose(T.get(), X.get());
  return T;
}

}  // namespace ob::control
