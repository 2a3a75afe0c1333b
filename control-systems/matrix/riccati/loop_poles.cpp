#include "matrix/riccati/loop_poles.h"

#include "matrix/riccati/return_difference.h"
#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// Whether every root in the box is in the open left half-plane (the open unit disc), or every one
// outside it; nothing while the box meets the boundary.
std::optional<bool> stable_side(const acb_struct* box, long precision, RiccatiForm form) {
  Arb distance;
  if (form == RiccatiForm::Continuous) {
    arb_set(distance.get(), acb_realref(box));
  } else {
    acb_abs(distance.get(), box, precision);
    arb_sub_ui(distance.get(), distance.get(), 1, precision);
  }
  if (arb_is_negative(distance.get())) return true;
  if (arb_is_positive(distance.get())) return false;
  return std::nullopt;
}

}  // namespace

rt::Result<std::vector<ShownRoot>> loop_poles(const RiccatiOperands& o, RiccatiForm form) {
  OB_TRY(std::vector<ShownRoot> poles,
         shown_roots(return_difference(o, form), [form](const acb_struct* box, long precision) {
           return stable_side(box, precision, form);
         }));
  // A stabilising solution's loop has n poles, none on the boundary: a count that differs is a
  // solve the proof should not have passed.
  if (poles.size() != o.n) return beyond_request_work();
  return poles;
}

}  // namespace ob::control
