/*
 * Wraps the root search so that a numerical breakdown comes back as a refusal, and derives the
 * largest root magnitude from it.
 */
#include "procedures/bounded_roots.h"

#include <utility>

#include "framework/runtime_values.h"
#include "numerics/roots.h"
#include "procedures/procedure_results.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {

rt::PyResult bounded_poly_roots(const rt::PyValue& p) {
  return refuse_breakdown(poly_roots(p));
}

rt::PyResult largest_root_magnitude(const rt::PyValue& p) {
  OB_TRY(rt::PyValue raw, bounded_poly_roots(p));
  // Tidying gets its own breakdown check, so a failure in this step gives the same refusal as one
  // in the search.
  OB_TRY(rt::PyValue tidy, refuse_breakdown(tidy_roots(raw, float_value(1e-9))));
  rt::ValueList magnitudes;
  for (const rt::PyValue& root : tidy.as_list()) {
    OB_TRY(rt::PyValue z, rt::builtin_complex({root}));
    OB_TRY(rt::PyValue magnitude, rt::builtin_abs(z));
    magnitudes.push_back(std::move(magnitude));
  }
  return rt::builtin_min_max({rt::make_list(std::move(magnitudes))}, true);
}

}  // namespace ob::control
