// The sequence methods index and count (lists and tuples) and the list's own methods.
// A list also answers the set methods add, discard and update and the deque's popleft.

#include <algorithm>
#include <iterator>

#include "runtime/compare.h"
#include "runtime/container_methods.h"
#include "runtime/convert.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

PyValue none() {
  return PyValue::none();
}

// The first position of an item equal to x, or items.end().
ValueList::iterator find_equal(ValueList& items, const PyValue& x) {
  return std::find_if(items.begin(), items.end(), [&](const PyValue& item) { return value_eq(item, x); });
}

// The receiver's items are copied first, so the scan sees the sequence as it was.
PyResult sequence_index(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  OB_TRY(ValueList items, value_to_list(call.receiver));
  auto it = find_equal(items, x);
  if (it == items.end()) return PyError::value(value_repr(x) + " is not in list");
  return PyValue::from_int(it - items.begin());
}

// An item that never occurs gives 0, where index would fail.
PyResult sequence_count(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  OB_TRY(ValueList items, value_to_list(call.receiver));
  return PyValue::from_int(
      std::count_if(items.begin(), items.end(), [&](const PyValue& item) { return value_eq(item, x); }));
}

// Kept apart from the list's own table because tuples answer these names too, through
// find_sequence_method.
constexpr MethodRow kSequenceMethods[] = {
    {"index", sequence_index},
    {"count", sequence_count},
};

PyResult list_append(const MethodCall& call) {
  // The argument is fetched before the list is touched, so a missing one leaves the list
  // unchanged. required() returns its own copy, which may therefore be moved.
  OB_TRY(PyValue x, call.required(0));
  call.receiver.as_list().push_back(std::move(x));
  return none();
}

// The items are taken before the list changes, so l.extend(l) doubles l.
PyResult list_extend(const MethodCall& call) {
  OB_TRY(PyValue iterable, call.required(0));
  OB_TRY(ValueList added, value_to_list(iterable));
  ValueList& items = call.receiver.as_list();
  items.insert(items.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  return none();
}

PyResult list_insert(const MethodCall& call) {
  OB_TRY(PyValue index_arg, call.required(0));
  OB_TRY(std::int64_t i, value_to_i64(index_arg));
  OB_TRY(PyValue x, call.required(1));
  ValueList& items = call.receiver.as_list();
  const auto n = static_cast<std::int64_t>(items.size());
  // An index outside the list is clamped instead of rejected. With three items, 10 becomes 3
  // (append), -1 becomes 2 (before the last item) and -10 becomes 0.
  const std::int64_t at = i >= 0 ? std::min(i, n) : std::max(i + n, std::int64_t{0});
  items.insert(items.begin() + at, std::move(x));
  return none();
}

PyResult list_pop(const MethodCall& call) {
  ValueList& items = call.receiver.as_list();
  // Comes before the argument is read, so an empty list gives an index error whatever index was
  // passed.
  if (items.empty()) return PyError::index();
  const auto n = static_cast<std::int64_t>(items.size());
  std::int64_t i = n - 1;
  if (const PyValue* index_arg = call.optional(0)) {
    OB_TRY(i, value_to_i64(*index_arg));
    // Counts a negative index from the end once: with three items -1 becomes 2, while -4 becomes
    // -1 and is rejected below. Unlike insert, pop does not clamp.
    if (i < 0) i += n;
    if (i < 0 || i >= n) return PyError::index();
  }
  // The item must be moved out before the erase, which shifts the later items down over its slot.
  PyValue item = std::move(items[i]);
  items.erase(items.begin() + i);
  return item;
}

// Removes the first item. All remaining items shift down by one, so the cost grows with the length
// of the list.
PyResult list_popleft(const MethodCall& call) {
  ValueList& items = call.receiver.as_list();
  if (items.empty()) return PyError::index();
  PyValue item = std::move(items.front());
  items.erase(items.begin());
  return item;
}

// Erases only the first equal item; later equal ones stay. An absent x is a value error, the one
// difference from discard.
PyResult list_remove(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  ValueList& items = call.receiver.as_list();
  auto it = find_equal(items, x);
  if (it == items.end()) return PyError::value("list.remove(x): x not in list");
  items.erase(it);
  return none();
}

PyResult list_discard(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  ValueList& items = call.receiver.as_list();
  auto it = find_equal(items, x);
  if (it != items.end()) items.erase(it);
  return none();
}

// Set-style add on a list: the new item goes to the end, and a list that already holds an equal
// one keeps its old item and its order. The scan makes each add linear in the length.
PyResult list_add(const MethodCall& call) {
  OB_TRY(PyValue x, call.required(0));
  ValueList& items = call.receiver.as_list();
  if (!contains_equal(items, x)) items.push_back(std::move(x));
  return none();
}

// Elements appended by this call count too: duplicates within the argument are added once.
PyResult list_update(const MethodCall& call) {
  // Both steps that can fail come before the first append, so a bad argument never leaves the list
  // partly updated. Updating a list holding 1 with 2, 2, 1 appends the first 2 and skips the rest.
  OB_TRY(PyValue iterable, call.required(0));
  OB_TRY(ValueList added, value_to_list(iterable));
  ValueList& items = call.receiver.as_list();
  for (PyValue& x : added) {
    if (!contains_equal(items, x)) items.push_back(std::move(x));
  }
  return none();
}

PyResult list_reverse(const MethodCall& call) {
  ValueList& items = call.receiver.as_list();
  std::reverse(items.begin(), items.end());
  return none();
}

PyResult list_clear(const MethodCall& call) {
  call.receiver.as_list().clear();
  return none();
}

PyResult list_copy(const MethodCall& call) {
  // A shallow copy: the new list has its own item sequence, but a list nested inside is shared by
  // both.
  return make_list(call.receiver.as_list());
}

// These handlers use as_list() without checking the kind. They rely on call_method sending only
// Kind::List receivers to list_method.
constexpr MethodRow kListMethods[] = {
    {"append", list_append},   {"extend", list_extend},   {"insert", list_insert},   {"pop", list_pop},
    {"popleft", list_popleft}, {"remove", list_remove},   {"discard", list_discard}, {"add", list_add},
    {"update", list_update},   {"reverse", list_reverse}, {"clear", list_clear},     {"copy", list_copy},
};

}  // namespace

// Visible outside this file so that tuple receivers can be served from the same table; gives a
// null pointer for a name it lacks.
const MethodRow* find_sequence_method(std::string_view name) {
  return find_method(kSequenceMethods, name);
}

// Tries the table shared with tuples first, then the list's own. No name stands in both, so the
// order does not affect which handler runs.
PyResult list_method(const MethodCall& call) {
  const MethodRow* row = find_sequence_method(call.name);
  if (!row) row = find_method(kListMethods, call.name);
  return row ? row->run(call) : no_such_method(call.name);
}

}  // namespace ob::rt
