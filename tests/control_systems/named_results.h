#pragma once
// The helpers' named results as the tuple of their parts in declaration order, so a table of
// cases states one as a single text and a check that takes runtime results (the work-limit
// bounds, the golden comparisons) takes it as well.

#include <string>

#include "matrix/realisations.h"
#include "matrix/riccati/continuous.h"
#include "numerics/coefficients.h"
#include "runtime/text_forms.h"
#include "runtime/value.h"

namespace ob::control::testing {

inline rt::PyValue tuple_of(const StateSpace& m) {
  return rt::make_tuple({m.A, m.B, m.C, m.D});
}
inline rt::PyValue tuple_of(const TransferFunction& tf) {
  return rt::make_tuple({tf.num, tf.den});
}
inline rt::PyValue tuple_of(const LqrProblem& problem) {
  return rt::make_tuple({problem.A, problem.B, problem.Q, problem.R});
}
inline rt::PyValue tuple_of(const OriginRoots& roots) {
  return rt::make_tuple({rt::make_list(roots.rest), roots.count});
}

template <class Named>
rt::PyResult as_tuple_result(const rt::Result<Named>& result) {
  if (!result) return result.error();
  return tuple_of(result.value());
}

template <class Named>
std::string shown_named(const rt::Result<Named>& result) {
  return result ? rt::value_repr(tuple_of(result.value())) : result.error().debug_text();
}

}  // namespace ob::control::testing
