#include "symbolic/work_budget.h"

#include "runtime/work_meter.h"

namespace ob::sym {

rt::Status WorkBudget::step() {
  OB_CHECK(rt::work_step());
  if (++used_ > kSymbolicWorkBudget) return rt::PyError::unsupported("symbolic work beyond 10000000 steps");
  return rt::Ok{};
}

}  // namespace ob::sym
