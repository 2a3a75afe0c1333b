#pragma once
// The method tables of the container kinds and the argument rules they share.

#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// One method call as a method's body sees it.
struct MethodCall {
  const PyValue& receiver;
  std::string_view name;
  const ValueList& args;

  // The argument at position i; a missing one is the Type error "{}() missing an argument".
  Result<PyValue> required(std::size_t i) const;
  // The argument at position i, or nullptr when the call has fewer arguments.
  const PyValue* optional(std::size_t i) const { return i < args.size() ? &args[i] : nullptr; }
};

using MethodBody = PyResult (*)(const MethodCall& call);
struct MethodRow {
  std::string_view name;
  MethodBody run;
};

// The row with exactly that name (byte for byte), or nullptr.
const MethodRow* find_method(std::span<const MethodRow> rows, std::string_view name);

// "method .{}": the receiver's kind has no method of that name.
PyError no_such_method(std::string_view name);

// index and count, shared by lists and tuples; nullptr for every other name.
const MethodRow* find_sequence_method(std::string_view name);

PyResult list_method(const MethodCall& call);
PyResult dict_method(const MethodCall& call);
PyResult set_method(const MethodCall& call);

}  // namespace ob::rt
