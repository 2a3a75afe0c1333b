// The dict's methods. Keys are found by a linear value_eq scan in insertion order,
// the stored key asked first.

#include <algorithm>

#include "runtime/compare.h"
#include "runtime/container_methods.h"
#include "runtime/items.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

std::vector<ValuePair>::iterator find_key(std::vector<ValuePair>& pairs, const PyValue& key) {
  return std::find_if(pairs.begin(), pairs.end(),
                      [&](const ValuePair& pair) { return value_eq(pair.first, key); });
}

PyResult dict_get(const MethodCall& call) {
  OB_TRY(PyValue key, call.required(0));
  std::vector<ValuePair>& pairs = call.receiver.as_dict();
  auto it = find_key(pairs, key);
  if (it != pairs.end()) return it->second;
  const PyValue* fallback = call.optional(1);
  return fallback ? *fallback : PyValue::none();
}

PyResult dict_pop(const MethodCall& call) {
  OB_TRY(PyValue key, call.required(0));
  std::vector<ValuePair>& pairs = call.receiver.as_dict();
  auto it = find_key(pairs, key);
  if (it == pairs.end()) {
    if (const PyValue* fallback = call.optional(1)) return *fallback;
    return PyError::key(value_repr(key));
  }
  PyValue value = std::move(it->second);
  pairs.erase(it);
  return value;
}

// keys(), values() and items() are new lists, not views: later changes are not seen.
template <class Project>
PyResult projected_list(const MethodCall& call, Project project) {
  const std::vector<ValuePair>& pairs = call.receiver.as_dict();
  ValueList out;
  out.reserve(pairs.size());
  for (const ValuePair& pair : pairs) out.push_back(project(pair));
  return make_list(std::move(out));
}

PyResult dict_keys(const MethodCall& call) {
  return projected_list(call, [](const ValuePair& pair) { return pair.first; });
}

PyResult dict_values(const MethodCall& call) {
  return projected_list(call, [](const ValuePair& pair) { return pair.second; });
}

PyResult dict_items(const MethodCall& call) {
  return projected_list(call, [](const ValuePair& pair) { return make_tuple({pair.first, pair.second}); });
}

// The argument's pairs are copied before the first store, so d.update(d) reads an unchanging
// sequence. Pairs stored before a failing assignment stay stored.
PyResult dict_update(const MethodCall& call) {
  OB_TRY(PyValue other, call.required(0));
  if (!other.is(Kind::Dict)) return PyError::unsupported("dict.update with a non-dict");
  const std::vector<ValuePair> pairs = other.as_dict();
  for (const ValuePair& pair : pairs) OB_CHECK(value_setitem(call.receiver, pair.first, pair.second));
  return PyValue::none();
}

PyResult dict_clear(const MethodCall& call) {
  call.receiver.as_dict().clear();
  return PyValue::none();
}

PyResult dict_copy(const MethodCall& call) {
  return make_dict(call.receiver.as_dict());
}

constexpr MethodRow kDictMethods[] = {
    {"get", dict_get},     {"pop", dict_pop},       {"keys", dict_keys},   {"values", dict_values},
    {"items", dict_items}, {"update", dict_update}, {"clear", dict_clear}, {"copy", dict_copy},
};

}  // namespace

PyResult dict_method(const MethodCall& call) {
  const MethodRow* row = find_method(kDictMethods, call.name);
  return row ? row->run(call) : no_such_method(call.name);
}

}  // namespace ob::rt
