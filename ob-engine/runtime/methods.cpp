/*
 * Dispatches a method call on the kind of its receiver. call_method packs receiver, name and
 * arguments into a MethodCall and passes it to the handler for that kind; lists and tuples then
 * search tables of MethodRow with find_method. A name that finds no handler here ends in
 * no_such_method, so unknown methods come back as an Unsupported error result.
 */
#include "runtime/methods.h"

#include <algorithm>
#include <string>

#include "runtime/container_methods.h"
#include "runtime/extension_slots.h"
#include "runtime/re_module.h"
#include "runtime/str_methods.h"

namespace ob::rt {

// Returns a copy of the argument, so handlers may move from it without changing the argument list.
Result<PyValue> MethodCall::required(std::size_t i) const {
  if (i >= args.size()) return PyError::type(std::string(name) + "() missing an argument");
  return args[i];
}

// The returned pointer refers into rows, so the table must outlive it; the constexpr tables at
// namespace scope do.
const MethodRow* find_method(std::span<const MethodRow> rows, std::string_view name) {
  auto row = std::find_if(rows.begin(), rows.end(), [&](const MethodRow& r) { return r.name == name; });
  return row == rows.end() ? nullptr : &*row;
}

PyError no_such_method(std::string_view name) {
  return PyError::unsupported("method ." + std::string(name));
}

namespace {

// conjugate() is the only method of the number kinds.
PyResult number_method(const MethodCall& call) {
  if (call.name != "conjugate") return no_such_method(call.name);
  const PyValue& x = call.receiver;
  switch (x.kind()) {
    // A bool becomes an int here: the conjugate of True is 1. The other real kinds return
    // themselves.
    case Kind::Bool: return PyValue::from_int(x.as_int());
    case Kind::Complex: return PyValue::from_complex(x.real(), -x.imag());  // flips the sign bit
    default: return x;
  }
}

PyResult tuple_method(const MethodCall& call) {
  const MethodRow* row = find_sequence_method(call.name);
  return row ? row->run(call) : no_such_method(call.name);
}

PyResult str_receiver_method(const MethodCall& call) {
  // translate is split off because its table argument is passed on as a whole runtime value.
  if (call.name != "translate") return str_method(call.receiver.as_str(), call.name, call.args);
  OB_TRY(PyValue table, call.required(0));
  return translate_str(call.receiver.as_str(), table);
}

}  // namespace

PyResult call_method(const PyValue& receiver, std::string_view name, const ValueList& args) {
  const MethodCall call{receiver, name, args};
  switch (receiver.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Fraction: return number_method(call);
    case Kind::Str: return str_receiver_method(call);
    case Kind::List: return list_method(call);
    case Kind::Tuple: return tuple_method(call);
    case Kind::Dict: return dict_method(call);
    case Kind::Set: return set_method(call);
    case Kind::Pattern: return pattern_method(receiver, name, args);
    case Kind::Match: return match_method(receiver, name, args);
    case Kind::Expr:
    case Kind::Poly: return extension_slots(receiver.kind())->call_method(receiver, name, args);
    // These kinds have no methods. They are listed instead of covered by a default, so a compiler
    // can warn when a new Kind is not handled.
    case Kind::None:
    case Kind::Function:
    case Kind::Mpf: break;
  }
  return no_such_method(name);
}

}  // namespace ob::rt
