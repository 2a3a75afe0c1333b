#pragma once
// A number input of a kind read with its unit, as both a procedure's and a relation's inputs are.

#include <string>
#include <variant>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"

namespace ob::core {

struct KindQuantity {
  double number = 0.0;  // as written
  std::string unit;     // as written; the kind's SI unit when none is
  double si = 0.0;
};

// The quantity `value` gives the input `name` of this kind, or the answer that refuses it: no
// number or no known unit, a number beyond the float range, or a unit of another dimension
// (quoted cut as every echo is).
std::variant<KindQuantity, Answer> read_kind_quantity(const InputValue& value, const KindSpec& kind,
                                                      const std::string& name);

}  // namespace ob::core
