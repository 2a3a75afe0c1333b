#pragma once
// The Riccati equations' operands on plain doubles, read from runtime values: the doubling starts
// from them and the proof takes them exactly as balls.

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

// A, B, Q and R as given, each cut to the order n = len(A) as the solvers read them (by
// position; longer rows or vectors are allowed).
struct RiccatiOperands {
  Matrix A, Q;
  Vector B;
  double R = 0.0;
  std::size_t n = 0;
};

rt::Result<RiccatiOperands> read_riccati_operands(const rt::PyValue& A, const rt::PyValue& B,
                                                  const rt::PyValue& Q, const rt::PyValue& R);

// The operands as the exact rationals their doubles are, for the exact readings of a solution.
using ExactColumn = std::vector<rt::Rational>;
using ExactRows = std::vector<ExactColumn>;
ExactRows exact_rows(const Matrix& M);
ExactColumn exact_column(const Vector& v);

}  // namespace ob::control
