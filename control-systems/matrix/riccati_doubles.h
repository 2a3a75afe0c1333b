#pragma once
// The Riccati equations on plain doubles: the operands read from runtime values and the terms
// whose sum is an equation's residual. The Newton iteration reads its operands from them and the
// solution check works on them.

#include <cstddef>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

enum class RiccatiForm {
  Continuous,  // A^T P + P A - P B B^T P / R + Q = 0
  Discrete,    // A^T P A - P - (A^T P B)(A^T P B)^T / (R + B^T P B) + Q = 0
};

// A, B, Q and R as given and a solution P, each cut to the order n = len(A) as the solvers read
// them (by position; longer rows or vectors are allowed).
struct RiccatiOperands {
  Matrix A, Q, P;
  Vector B;
  double R = 0.0;
  std::size_t n = 0;
};

rt::Result<Matrix> float_matrix(const rt::PyValue& M);
// P is left n x n of zeros.
rt::Result<RiccatiOperands> read_riccati_operands(const rt::PyValue& A, const rt::PyValue& B,
                                                  const rt::PyValue& Q, const rt::PyValue& R);

Matrix zeros(std::size_t n);
// X Y, or X^T Y when the first factor is to be transposed.
Matrix product(const Matrix& X, const Matrix& Y, bool transpose_first);
// X v, or X^T v.
Vector apply(const Matrix& X, const Vector& v, bool transpose);
double largest_entry(const Matrix& X);
// The scalar that divides the quadratic term: R, or R + B^T P B.
double quadratic_divisor(const RiccatiOperands& o, RiccatiForm form);

struct Term {
  double sign;
  Matrix value;
};
// The terms of the equation at o.P whose signed sum is its residual, the quadratic one divided
// by `divisor`.
std::vector<Term> riccati_terms(const RiccatiOperands& o, double divisor, RiccatiForm form);
// The signed sum of the terms.
Matrix riccati_residual(const RiccatiOperands& o, RiccatiForm form);
}  // namespace ob::control
