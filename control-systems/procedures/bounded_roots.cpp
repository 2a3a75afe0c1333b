#include "procedures/bounded_roots.h"

#include <utility>

#include "numerics/roots.h"
#include "procedures/procedure_results.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// How the search ends when its values left the float range: the runtime cannot order a NaN, or
// the correction 1 - w s of the iteration came out exactly zero.
bool broke_down(const rt::PyError& error) {
  return (error.kind == rt::ErrorKind::Unsupported && error.message == "nan") ||
         error.kind == rt::ErrorKind::ZeroDivision;
}

// The found roots, or the refusal when the search broke down or a root is not finite.
rt::PyResult bounded(rt::PyResult found) {
  if (!found.ok() && broke_down(found.error())) return out_of_range_refusal();
  return refuse_out_of_range(std::move(found));
}

}  // namespace

rt::PyResult bounded_roots(const rt::PyValue& p) {
  return bounded(roots(p));
}

rt::PyResult bounded_poly_roots(const rt::PyValue& p) {
  return bounded(poly_roots(p));
}

rt::PyResult largest_root_magnitude(const rt::PyValue& p) {
  OB_TRY(rt::PyValue roots_found, bounded_roots(p));
  rt::ValueList magnitudes;
  for (const rt::PyValue& root : roots_found.as_list()) {
    OB_TRY(rt::PyValue z, rt::builtin_complex({root}));
    OB_TRY(rt::PyValue magnitude, rt::builtin_abs(z));
    magnitudes.push_back(std::move(magnitude));
  }
  return rt::builtin_min_max({rt::make_list(std::move(magnitudes))}, true);
}

}  // namespace ob::control
