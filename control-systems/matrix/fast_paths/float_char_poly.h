#pragma once
// The characteristic polynomial of a float matrix kept on doubles from start to end: the
// Faddeev-LeVerrier recursion of char_poly (realisations.cpp) with the runtime's operations in
// its order, so the same bits, and the work meter charged the same steps at once.

#include <cstdint>
#include <optional>
#include <vector>

#include "matrix/fast_paths/float_square.h"
#include "runtime/value.h"

namespace ob::control {

// The recursion's coefficients c_0 = 1 ... c_n and its matrices M_1 ... M_n.
struct FloatCharPoly {
  std::vector<double> coefficients;
  std::vector<FloatSquare> matrices;
};

// The recursion of A, its work steps added to `steps`.
FloatCharPoly float_char_poly(const FloatSquare& A, std::uint64_t& steps);

// char_poly's tuple (coefficients, recursion matrices) of a non-empty square list of lists of
// floats. Nothing, and the meter untouched, for other operands or when the work limit would be
// passed: the runtime-value recursion then runs and fails where it should.
std::optional<rt::PyValue> char_poly_on_doubles(const rt::PyValue& A);

}  // namespace ob::control
