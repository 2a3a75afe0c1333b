#include "framework/formula.h"
#include "framework/input_checks.h"
#include "framework/result_rounding.h"
#include "matrix/value_access.h"
#include "procedures/procedure_results.h"
#include "procedures/topic_bodies.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using namespace formula;
using rt::PyResult;
using rt::PyValue;

// ---- Smith's two-point fit of K e^(-theta s)/(tau s + 1) from the 28.3 % and 63.2 % times.

PyResult proc_fopdt_smith(const PyValue& t28, const PyValue& t63, const PyValue& dy, const PyValue& du) {
  OB_TRY(PyValue early, check_positive(t28, "t28"));
  OB_TRY(PyValue late, check_positive(t63, "t63"));
  OB_TRY(PyValue output_change, check_finite(dy, "dy"));
  OB_TRY(PyValue input_change, check_finite(du, "du"));
  OB_CHECK(require(early < late, "t63 must be later than t28"));
  OB_CHECK(require(!is_zero(input_change) && !is_zero(output_change),
                   "the input and output changes must not be zero"));
  OB_TRY(PyValue tau, eval(1.5 * (late - early)));
  OB_TRY(PyValue theta, eval(late - tau));
  // theta = 1.5 t28 - 0.5 t63: the fit holds up to t63 = 3 t28.
  OB_CHECK(require(0 <= theta,
                   "the times give a negative dead time: the response is not first order plus dead time"));
  OB_TRY(PyValue K, eval(output_change / input_change));
  return refuse_out_of_range(tidy_result(output_dict({{"K", K}, {"tau", tau}, {"theta", theta}})));
}

}  // namespace

// The bodies of the topic Identification.
std::span<const BodyEntry> identification_bodies() {
  static constexpr BodyEntry kBodies[] = {
      {"ctrl_fopdt_smith", with_inputs<proc_fopdt_smith>},
  };
  return kBodies;
}

}  // namespace ob::control
