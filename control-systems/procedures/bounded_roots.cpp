#include "procedures/bounded_roots.h"

#include "numerics/roots.h"
#include "procedures/procedure_results.h"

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

}  // namespace ob::control
