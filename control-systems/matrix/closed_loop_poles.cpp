#include "matrix/closed_loop_poles.h"

#include <complex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "matrix/ackermann.h"
#include "matrix/float_eigenvalues.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "numerics/roots.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The roots of the characteristic polynomial with float coefficients: the way left when the
// eigenvalue iteration gives nothing.
rt::PyResult characteristic_roots(const rt::PyValue& Acl) {
  OB_TRY(rt::PyValue polynomial, char_poly_coefficients(Acl));
  OB_TRY(rt::ValueList coefficients, items_of(polynomial));
  rt::ValueList floats;
  for (const rt::PyValue& c : coefficients) {
    OB_TRY(rt::PyValue x, rt::builtin_float(c));
    floats.push_back(std::move(x));
  }
  return roots(rt::make_list(std::move(floats)));
}

}  // namespace

rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K) {
  OB_TRY(rt::PyValue Acl, closed_loop_matrix(A, B, K));
  OB_TRY(Matrix entries, float_matrix(Acl));
  const std::optional<std::vector<std::complex<double>>> eigenvalues = float_eigenvalues(entries);
  if (!eigenvalues) return characteristic_roots(Acl);
  rt::ValueList raw;
  for (const std::complex<double>& e : *eigenvalues)
    raw.push_back(rt::PyValue::from_complex(e.real(), e.imag()));
  return tidy_roots(rt::make_list(std::move(raw)), float_value(1e-9));
}

}  // namespace ob::control
