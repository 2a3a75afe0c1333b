/*
 * Builds, reads and iterates runtime values whose larger kinds live in counted heap payloads. Each
 * make function fills a fresh payload and hands it to from_payload, which sets the kind tag and
 * takes the first reference; the accessors later cast the payload back on the strength of that tag
 * alone. Copies share one payload, so a change made through one list, dict or set value shows in
 * the others. Iteration goes through value_iter, which prepares a PyIter, and then next until it
 * gives nothing.
 */
#include "runtime/value.h"

#include <climits>

#include "runtime/convert.h"

namespace ob::rt {

// The kind's number is the index, so the names must stand in the order of the enum: Kind::BigInt
// is 3 and finds the second "int". A name left out would compile and leave an empty one at the
// end.
std::string_view type_name(Kind kind) {
  static constexpr std::string_view names[kKindCount] = {
      "NoneType", "bool", "int", "int",      "float",      "complex",  "Fraction", "str",  "list",
      "tuple",    "dict", "set", "function", "re.Pattern", "re.Match", "Expr",     "Poly", "mpf"};
  return names[static_cast<int>(kind)];
}

void PyValue::destroy(Payload* payload) noexcept {
  delete payload;
}

// The kind must be a shared one that fits the payload's real type: release skips inline kinds, and
// payload_as casts without a check.
PyValue PyValue::from_payload(Kind kind, Payload* payload) {
  PyValue v(kind);
  v.data_.p = payload;
  ++payload->refs;
  return v;
}

// With a 64-bit long, 2^63 - 1 becomes an Int and 2^63 stays a BigInt. Zero therefore never comes
// out as a BigInt, which value_truthy relies on.
PyValue PyValue::from_bigint(BigInt value) {
  if (mpz_fits_slong_p(value.get_mpz_t())) return from_int(mpz_get_si(value.get_mpz_t()));
  auto* payload = new BigIntPayload;
  payload->value = std::move(value);
  return from_payload(Kind::BigInt, payload);
}

// 6/-4 is stored as -3/2. A whole result stays a Fraction: 4/2 becomes 2/1, not an int.
PyValue PyValue::from_rational(Rational value) {
  value.canonicalize();
  auto* payload = new FractionPayload;
  payload->value = std::move(value);
  return from_payload(Kind::Fraction, payload);
}

// As with the accessors below, the caller checks the kind first; the reference holds only while
// some value keeps the payload alive.
const BigInt& PyValue::as_bigint() const {
  return payload_as<BigIntPayload>().value;
}
const Rational& PyValue::as_fraction() const {
  return payload_as<FractionPayload>().value;
}
const std::string& PyValue::as_str() const {
  return payload_as<StrPayload>().text;
}
ValueList& PyValue::as_list() const {
  return payload_as<ListPayload>().items;
}
const ValueList& PyValue::as_tuple() const {
  return payload_as<TuplePayload>().items;
}
std::vector<ValuePair>& PyValue::as_dict() const {
  return payload_as<DictPayload>().pairs;
}
ValueList& PyValue::as_set() const {
  return payload_as<SetPayload>().items;
}

// The bytes are copied but not checked, so the caller must pass valid UTF-8.
PyValue make_str(std::string_view utf8) {
  auto* payload = new StrPayload;
  payload->text.assign(utf8);
  return PyValue::from_payload(Kind::Str, payload);
}

PyValue make_list(ValueList items) {
  auto* payload = new ListPayload;
  payload->items = std::move(items);
  return PyValue::from_payload(Kind::List, payload);
}

PyValue make_tuple(ValueList items) {
  auto* payload = new TuplePayload;
  payload->items = std::move(items);
  return PyValue::from_payload(Kind::Tuple, payload);
}

PyValue make_dict(std::vector<ValuePair> pairs) {
  auto* payload = new DictPayload;
  payload->pairs = std::move(pairs);
  return PyValue::from_payload(Kind::Dict, payload);
}

PyValue make_set(ValueList members) {
  auto* payload = new SetPayload;
  payload->items = std::move(members);
  return PyValue::from_payload(Kind::Set, payload);
}

PyValue make_function(PyCallable call) {
  auto* payload = new FunctionPayload;
  payload->call = std::move(call);
  return PyValue::from_payload(Kind::Function, payload);
}

PyResult call_function(const PyValue& function, const ValueList& args) {
  if (!function.is(Kind::Function)) return PyError::type("object is not callable");
  // Hold a reference for the call: the callable may drop the last other copy.
  PyValue keep = function;
  return keep.payload_as<FunctionPayload>().call(args);
}

bool value_truthy(const PyValue& value) {
  switch (value.kind()) {
    case Kind::None: return false;
    case Kind::Bool: return value.as_bool();
    case Kind::Int: return value.as_int() != 0;
    case Kind::BigInt: return true;
    // NaN differs from zero and so is true; -0.0 equals zero and is false.
    case Kind::Float: return value.as_float() != 0.0;
    case Kind::Complex: return value.real() != 0.0 || value.imag() != 0.0;
    case Kind::Fraction: return sgn(value.as_fraction()) != 0;
    case Kind::Str: return !value.as_str().empty();
    case Kind::List: return !value.as_list().empty();
    case Kind::Tuple: return !value.as_tuple().empty();
    case Kind::Dict: return !value.as_dict().empty();
    case Kind::Set: return !value.as_set().empty();
    case Kind::Function:
    case Kind::Pattern:
    case Kind::Match: return true;
    case Kind::Expr:
    case Kind::Poly:
    case Kind::Mpf: return value.payload()->truthy();
  }
  return false;
}

std::optional<PyValue> PyIter::next() {
  if (live_list_.is(Kind::List)) {
    // The size is read anew at each call, so the loop body may change the list. Removing an item
    // already visited shifts the rest: after a of [a, b, c] is visited and removed, the next item
    // is c.
    const ValueList& items = live_list_.as_list();
    std::optional<PyValue> item;
    if (position_ < items.size()) item = items[position_];
    ++position_;
    return item;
  }
  if (position_ >= snapshot_.size()) return std::nullopt;
  // Each snapshot item is given out once, so it can be moved.
  return std::move(snapshot_[position_++]);
}

Result<PyIter> value_iter(const PyValue& value) {
  PyIter iter;
  if (value.is(Kind::List)) {
    // This copy shares the list's payload and keeps it alive for the whole iteration.
    iter.live_list_ = value;
    return iter;
  }
  OB_TRY(iter.snapshot_, value_to_list(value));
  return iter;
}

}  // namespace ob::rt
