#include "procedures/bounded_roots.h"

#include <utility>

#include "numerics/roots.h"
#include "procedures/procedure_results.h"
#include "runtime/compare.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// max(abs(complex(r)) for r in roots).
rt::PyResult largest_magnitude(const rt::PyValue& roots) {
  rt::ValueList magnitudes;
  for (const rt::PyValue& root : roots.as_list()) {
    OB_TRY(rt::PyValue z, rt::builtin_complex({root}));
    OB_TRY(rt::PyValue magnitude, rt::builtin_abs(z));
    magnitudes.push_back(std::move(magnitude));
  }
  return rt::builtin_min_max({rt::make_list(std::move(magnitudes))}, true);
}

}  // namespace

rt::PyResult bounded_roots(const rt::PyValue& p) {
  return refuse_breakdown(roots(p));
}

rt::PyResult refuse_breakdown(rt::PyResult result) {
  // A search whose values left the float range ends where a NaN meets an ordering (the other way,
  // a correction step that came out exactly zero, is a ZeroDivision).
  if (!result.ok() && rt::is_nan_ordering(result.error())) return out_of_range_refusal();
  return refuse_out_of_range_or_underflow(std::move(result));
}

rt::PyResult bounded_poly_roots(const rt::PyValue& p) {
  return refuse_breakdown(poly_roots(p));
}

rt::PyResult largest_root_magnitude(const rt::PyValue& p) {
  OB_TRY(rt::PyValue roots_found, bounded_roots(p));
  return largest_magnitude(roots_found);
}

rt::Result<RootsAndLargestMagnitude> raw_roots_and_largest_magnitude(const rt::PyValue& p) {
  OB_TRY(rt::PyValue raw, bounded_poly_roots(p));
  OB_TRY(rt::PyValue tidy, refuse_breakdown(tidy_roots(raw, rt::PyValue::from_float(1e-9))));
  OB_TRY(rt::PyValue largest, largest_magnitude(tidy));
  return RootsAndLargestMagnitude{std::move(raw), std::move(largest)};
}

}  // namespace ob::control
