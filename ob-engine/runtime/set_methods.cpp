// The set's methods. Members are kept in insertion order and compared with value_eq; no
// hashing is used, so a set operation costs one comparison per pair of elements.

#include <algorithm>
#include <vector>

#include "runtime/compare.h"
#include "runtime/container_methods.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

// With in_every, the members that equal an element of every list in `others` (intersection);
// otherwise the members that equal no element of any of them (difference).
ValueList filter_members(const ValueList& members, const std::vector<ValueList>& others, bool in_every) {
  ValueList out;
  // The result keeps the order of members. With no lists at all, all_of and none_of are both true,
  // so intersection() and difference() without arguments keep every member.
  for (const PyValue& m : members) {
    const auto holds_m = [&](const ValueList& o) { return contains_equal(o, m); };
    const bool keep = in_every ? std::all_of(others.begin(), others.end(), holds_m)
                               : std::none_of(others.begin(), others.end(), holds_m);
    if (keep) out.push_back(m);
  }
  return out;
}

// add, remove and discard take their argument as it is.
PyResult set_add(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  ValueList& members = call.receiver.as_set();
  // An equal member stays in its place and the new value is dropped. This test is what keeps the
  // vector free of duplicates.
  if (!contains_equal(members, x)) members.push_back(std::move(x));
  return PyValue::none();
}

PyResult remove_member(const MethodCall& call, bool missing_is_error) {
  OB_TRY(PyValue x, call.required(0));
  ValueList& members = call.receiver.as_set();
  auto it = std::find_if(members.begin(), members.end(), [&](const PyValue& m) { return value_eq(m, x); });
  if (it != members.end()) {
    // Erasing shifts the later members down, so the insertion order that set_pop relies on is
    // kept.
    members.erase(it);
  } else if (missing_is_error) {
    return PyError::key(value_repr(x));
  }
  return PyValue::none();
}

PyResult set_remove(const MethodCall& call) {
  return remove_member(call, true);
}
PyResult set_discard(const MethodCall& call) {
  return remove_member(call, false);
}

constexpr MethodRow kElementMethods[] = {
    {"add", set_add},
    {"remove", set_remove},
    {"discard", set_discard},
};

// Every other method first copies the members and turns each argument into a sequence.
struct SetOperands {
  // A reference, so the operands must not outlive the call they were built from.
  const MethodCall& call;
  // A copy made before the body runs. The updates can therefore compute from the old members and
  // then overwrite the receiver's set.
  ValueList members;
  std::vector<ValueList> iterables;

  // The first iterable; the methods that need one fail without it.
  Result<const ValueList*> first() const {
    // iterables holds one list per argument, so once required(0) has succeeded front() exists.
    // Calling front() on an empty vector would be undefined.
    OB_CHECK(call.required(0));
    return &iterables.front();
  }
  PyResult replace_members(ValueList result) const {
    call.receiver.as_set() = std::move(result);
    return PyValue::none();
  }
};

using SetBody = PyResult (*)(const SetOperands& s);
struct SetRow {
  std::string_view name;
  SetBody run;
};

// Members come first, then new elements in argument order. Testing against out rather than
// s.members also drops repeats within the iterables: members 1, 2 with [2, 3, 3] give 1, 2, 3.
ValueList union_of(const SetOperands& s) {
  ValueList out = s.members;
  for (const ValueList& iterable : s.iterables) {
    for (const PyValue& x : iterable) {
      if (!contains_equal(out, x)) out.push_back(x);
    }
  }
  return out;
}

ValueList intersection_of(const SetOperands& s) {
  return filter_members(s.members, s.iterables, true);
}
ValueList difference_of(const SetOperands& s) {
  return filter_members(s.members, s.iterables, false);
}

PyResult set_pop(const SetOperands& s) {
  // The message carries its own quotes because the key error is given text in repr form, as in
  // remove_member.
  if (s.members.empty()) return PyError::key("'pop from an empty set'");
  ValueList& members = s.call.receiver.as_set();
  // Takes the oldest member, and takes it from the receiver itself, since s.members is only a
  // copy. The value is moved out before erase destroys its slot.
  PyValue first = std::move(members.front());
  members.erase(members.begin());
  return first;
}

PyResult set_clear(const SetOperands& s) {
  return s.replace_members({});
}
PyResult set_copy(const SetOperands& s) {
  return make_set(s.members);
}
PyResult set_union(const SetOperands& s) {
  return make_set(union_of(s));
}
PyResult set_update(const SetOperands& s) {
  return s.replace_members(union_of(s));
}
PyResult set_intersection(const SetOperands& s) {
  return make_set(intersection_of(s));
}
PyResult set_intersection_update(const SetOperands& s) {
  return s.replace_members(intersection_of(s));
}
PyResult set_difference(const SetOperands& s) {
  return make_set(difference_of(s));
}
PyResult set_difference_update(const SetOperands& s) {
  return s.replace_members(difference_of(s));
}

PyResult set_symmetric_difference(const SetOperands& s) {
  OB_TRY(const ValueList* other, s.first());
  // The loop below compares only with s.members, so a repeated element would be added twice
  // without this step. Members 1, 2 with [2, 3, 3] give elements 2, 3; the filter leaves 1 and the
  // loop adds 3, for 1, 3.
  const ValueList elements = distinct_values(*other);
  ValueList out = filter_members(s.members, {elements}, false);
  for (const PyValue& x : elements) {
    if (!contains_equal(s.members, x)) out.push_back(x);
  }
  return make_set(std::move(out));
}

PyResult set_issubset(const SetOperands& s) {
  OB_TRY(const ValueList* other, s.first());
  // An empty set is a subset of everything, as all_of is true over no members. Repeats in the
  // other list do not matter.
  return PyValue::from_bool(std::all_of(s.members.begin(), s.members.end(),
                                        [&](const PyValue& m) { return contains_equal(*other, m); }));
}

PyResult set_issuperset(const SetOperands& s) {
  OB_TRY(const ValueList* other, s.first());
  return PyValue::from_bool(std::all_of(other->begin(), other->end(),
                                        [&](const PyValue& x) { return contains_equal(s.members, x); }));
}

PyResult set_isdisjoint(const SetOperands& s) {
  OB_TRY(const ValueList* other, s.first());
  return PyValue::from_bool(std::none_of(s.members.begin(), s.members.end(),
                                         [&](const PyValue& m) { return contains_equal(*other, m); }));
}

// pop, clear and copy do not look at the iterables, but set_method still converts their arguments,
// so one that cannot become a list fails before the body runs.
constexpr SetRow kIterableMethods[] = {
    {"pop", set_pop},
    {"clear", set_clear},
    {"copy", set_copy},
    {"union", set_union},
    {"update", set_update},
    {"intersection", set_intersection},
    {"intersection_update", set_intersection_update},
    {"difference", set_difference},
    {"difference_update", set_difference_update},
    {"symmetric_difference", set_symmetric_difference},
    {"issubset", set_issubset},
    {"issuperset", set_issuperset},
    {"isdisjoint", set_isdisjoint},
};

}  // namespace

PyResult set_method(const MethodCall& call) {
  // Looked up first because these arguments must stay whole: add((1, 2)) adds one tuple, where
  // update((1, 2)) adds two numbers.
  if (const MethodRow* row = find_method(kElementMethods, call.name)) return row->run(call);
  auto row = std::find_if(std::begin(kIterableMethods), std::end(kIterableMethods),
                          [&](const SetRow& r) { return r.name == call.name; });
  if (row == std::end(kIterableMethods)) return PyError::unsupported("method set." + std::string(call.name));
  SetOperands operands{call, call.receiver.as_set(), {}};
  for (const PyValue& arg : call.args) {
    // A failed conversion returns here, before any body has run, so an update with one bad
    // argument does not apply the good ones before it.
    OB_TRY(ValueList items, value_to_list(arg));
    operands.iterables.push_back(std::move(items));
  }
  return row->run(operands);
}

}  // namespace ob::rt
