#include "matrix/riccati/loop_poles.h"

#include "matrix/riccati/return_difference.h"
#include "numerics/certified_work.h"

namespace ob::control {

rt::Result<std::vector<ShownRoot>> loop_poles(const RiccatiOperands& o, RiccatiForm form) {
  // A box whose every point shows a real part 0.0, or a modulus 1.0, shows no side in its digits
  // however narrow it gets, and the answer is refused: the search stops there, not at the budget.
  bool on_boundary = false;
  OB_TRY(std::vector<ShownRoot> poles,
         shown_roots(return_difference(o, form), [form, &on_boundary](const acb_struct* box, long precision) {
           const std::optional<bool> side = stable_side(box, precision, form);
           if (side || !within_boundary_band(box, precision, form)) return side;
           on_boundary = true;
           return std::optional<bool>(false);
         }));
  if (on_boundary) return beyond_request_work();
  // A stabilising solution's loop has n poles, none on the boundary: a count that differs is a
  // solve the proof should not have passed.
  if (poles.size() != o.n) return beyond_request_work();
  return poles;
}

}  // namespace ob::control
