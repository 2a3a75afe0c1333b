#include "matrix/riccati/loop_poles.h"

#include "matrix/riccati/return_difference.h"
#include "numerics/certified_work.h"

namespace ob::control {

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
