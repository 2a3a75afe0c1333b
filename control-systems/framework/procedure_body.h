#pragma once
// A procedure body: the computation of one capability on runtime values. It takes its inputs
// in the order of the capability's pack record and returns a dict keyed by the capability's
// outputs, or a runtime error (a Value error refuses the inputs).

#include <cstddef>
#include <string_view>
#include <utility>

#include "runtime/value.h"

namespace ob::control {

using ProcedureBody = rt::PyResult (*)(const rt::ValueList& inputs);

// One entry of a topic's table of bodies.
struct BodyEntry {
  std::string_view key;
  ProcedureBody body;
};

template <class... Params>
rt::PyResult call_with_inputs(rt::PyResult (*body)(Params...), const rt::ValueList& inputs) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return body(inputs[I]...);
  }
  (std::index_sequence_for<Params...>{});
}

// A body written with one parameter per input, as a table entry expects it:
// {"ctrl_pade", with_inputs<proc_pade>} for rt::PyResult proc_pade(const rt::PyValue& theta, const
// rt::PyValue& n).
template <auto Body>
rt::PyResult with_inputs(const rt::ValueList& inputs) {
  return call_with_inputs(Body, inputs);
}

}  // namespace ob::control
