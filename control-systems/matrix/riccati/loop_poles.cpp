#include "matrix/riccati/loop_poles.h"

#include "matrix/riccati/return_difference.h"
#include "numerics/certified_work.h"

namespace ob::control {

rt::Result<std::vector<ShownRoot>> loop_poles(const RiccatiOperands& o, RiccatiForm form) {
  OB_TRY(const std::vector<ShownRoot> roots, shown_roots(return_difference(o, form)));
  std::vector<ShownRoot> poles;
  for (const ShownRoot& root : roots) {
    const bool on_boundary = form == RiccatiForm::Continuous ? root.re == 0.0 : root.modulus == 1.0;
    if (on_boundary) return beyond_request_work();
    if (form == RiccatiForm::Continuous ? root.re < 0.0 : root.modulus < 1.0) poles.push_back(root);
  }
  if (poles.size() != o.n) return beyond_request_work();
  return poles;
}

}  // namespace ob::control
