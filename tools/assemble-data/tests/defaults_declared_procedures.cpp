// Written by assemble-data from the capability files; edit those, not this.

#include <array>

#include "framework/declared_procedures.h"

namespace ob::control {
namespace {

// The order of the rows here is the order a reader of the span sees; x carries 0.0 only as a
// filler beside Required, while y's 1.0 goes with Float.
constexpr std::array<DeclaredInput, 2> kInputs0{{
    {"x", WhenAbsent::Required, 0.0, {}},
    {"y", WhenAbsent::Float, 1.0, {}},
}};

constexpr std::array<DeclaredInput, 0> kInputs1{{
}};

// Octal escapes end after three digits, so the g after \134 and the c after \042 stay separate
// characters; a hex escape would swallow that c.
constexpr std::array<DeclaredInput, 7> kInputs2{{
    {"num", WhenAbsent::Required, 0.0, {}},
    {"h", WhenAbsent::None, 0.0, {}},
    {"sign", WhenAbsent::Str, 0.0, "n\303\251\134g"},
    {"band", WhenAbsent::Float, 0.02, {}},
    {"K", WhenAbsent::Float, 2.5, {}},
    {"ratio", WhenAbsent::Float, 10.0, {}},
    {"tau \042c\042", WhenAbsent::Required, 0.0, {}},
}};

constexpr std::array<DeclaredProcedure, 3> kDeclaredProcedures{{
    {"ctrl_a", kInputs0},
    {"ctrl_aa", kInputs1},
    {"ctrl_b", kInputs2},
}};

}  // namespace

// The returned span stays valid for the whole run because the array has static storage.
std::span<const DeclaredProcedure> declared_procedures() {
  return kDeclaredProcedures;
}

}  // namespace ob::control
