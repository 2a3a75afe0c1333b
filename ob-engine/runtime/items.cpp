/*
 * Implements subscripts, item assignment, membership, len, in-place addition and the real and imag
 * attributes by switching on the value's kind. Sequences share sequence_position for index rules,
 * and dicts are vectors of pairs searched in order with value_eq, so lookups take linear time.
 * Kinds that do not support an operation get a type error. Assignment and list addition alter the
 * container in place.
 */
#include "runtime/items.h"

#include <algorithm>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/re_module.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::rt {

namespace {

// The position a subscript designates in a sequence of `length` items.
Result<std::size_t> sequence_position(const PyValue& key, std::size_t length) {
  if (key.is(Kind::BigInt)) return PyError::unsupported("an integer beyond 64 bits");
  if (!key.is_small_int()) return PyError::type("an integer is required");
  std::int64_t position = key.as_int();
  const auto n = static_cast<std::int64_t>(length);
  // With three items, -1 becomes 2, while -4 becomes -1 and fails the range check below.
  if (position < 0) position += n;  // cannot overflow: a negative plus a non-negative
  if (position < 0 || position >= n) return PyError::index();
  return static_cast<std::size_t>(position);
}

// The bytes of the code point at a character position; the position is in range.
std::string_view code_point_at(std::string_view text, std::size_t position) {
  std::string_view found;
  std::size_t index = 0;
  text::for_each_code_point_text(text, [&](std::string_view ch) {
    // The walk goes on to the end of the text after the match. The view returned points into text.
    if (index++ == position) found = ch;
  });
  return found;
}

PyResult str_item(const std::string& text, const PyValue& key) {
  std::size_t length = text::code_point_count(text);
  OB_TRY(std::size_t position, sequence_position(key, length));
  // Equal counts mean one byte per character, so the position is also the byte offset and the walk
  // can be skipped.
  if (length == text.size()) return make_str(std::string_view(text).substr(position, 1));
  return make_str(code_point_at(text, position));
}

// Gives the first pair whose key is equal, or end. The iterator is good only until the vector
// changes.
std::vector<ValuePair>::iterator find_dict_pair(std::vector<ValuePair>& pairs, const PyValue& key) {
  return std::find_if(pairs.begin(), pairs.end(),
                      [&](const ValuePair& pair) { return value_eq(pair.first, key); });
}

PyResult dict_item(std::vector<ValuePair>& pairs, const PyValue& key) {
  auto found = find_dict_pair(pairs, key);
  if (found == pairs.end()) return PyError::key(value_repr(key));
  return found->second;
}

}  // namespace

// Errors for a bad index or a missing key come from the helpers; a list and a tuple differ here
// only in their accessor.
PyResult value_getitem(const PyValue& container, const PyValue& key) {
  switch (container.kind()) {
    case Kind::Str: return str_item(container.as_str(), key);
    case Kind::List: {
      const ValueList& items = container.as_list();
      OB_TRY(std::size_t position, sequence_position(key, items.size()));
      return items[position];
    }
    case Kind::Tuple: {
      const ValueList& items = container.as_tuple();
      OB_TRY(std::size_t position, sequence_position(key, items.size()));
      return items[position];
    }
    case Kind::Dict: return dict_item(container.as_dict(), key);
    case Kind::Match: return match_group(container, key);
    default: return PyError::type("object is not subscriptable");
  }
}

// The const applies to the PyValue, not to its contents: as_list and as_dict give references
// through which the container itself is changed. Lists are never extended here, so an index equal
// to the length is an error, whereas an unknown dict key is appended.
Status value_setitem(const PyValue& container, const PyValue& key, PyValue item) {
  if (container.is(Kind::List)) {
    ValueList& items = container.as_list();
    OB_TRY(std::size_t position, sequence_position(key, items.size()));
    items[position] = std::move(item);
    return Ok{};
  }
  if (container.is(Kind::Dict)) {
    std::vector<ValuePair>& pairs = container.as_dict();
    auto found = find_dict_pair(pairs, key);
    if (found != pairs.end()) {
      found->second = std::move(item);  // the stored key stays
    } else {
      pairs.emplace_back(key, std::move(item));
    }
    return Ok{};
  }
  return PyError::type("object does not support item assignment");
}

Result<bool> value_contains(const PyValue& container, const PyValue& item) {
  switch (container.kind()) {
    case Kind::Str:
      if (!item.is(Kind::Str)) return PyError::type("a str is required");
      // A byte search is enough, because in UTF-8 one character's encoding cannot begin inside
      // another's. An empty item is found in any string.
      return container.as_str().find(item.as_str()) != std::string::npos;
    case Kind::Dict: {
      const auto& pairs = container.as_dict();
      // Membership of a dict looks at keys, not at values.
      return std::any_of(pairs.begin(), pairs.end(),
                         [&](const ValuePair& pair) { return value_eq(pair.first, item); });
    }
    // Equality runs no program code, so these are searched where they stand.
    case Kind::List: return contains_equal(container.as_list(), item);
    case Kind::Tuple: return contains_equal(container.as_tuple(), item);
    case Kind::Set: return contains_equal(container.as_set(), item);
    default: {
      // Other kinds are first expanded into a list, and a value that cannot be expanded returns
      // that error.
      OB_TRY(ValueList items, value_to_list(container));
      return contains_equal(items, item);
    }
  }
}

PyResult builtin_len(const PyValue& value) {
  std::size_t length = 0;
  switch (value.kind()) {
    // A str is measured in code points, in step with the positions str_item accepts.
    case Kind::Str: length = text::code_point_count(value.as_str()); break;
    case Kind::List: length = value.as_list().size(); break;
    case Kind::Tuple: length = value.as_tuple().size(); break;
    case Kind::Dict: length = value.as_dict().size(); break;
    case Kind::Set: length = value.as_set().size(); break;
    default: return PyError::type("object has no len()");
  }
  return PyValue::from_int(static_cast<std::int64_t>(length));
}

// A list is extended in place by a list or tuple and returned itself; other pairs, a list with a
// set for instance, are left to value_add.
PyResult value_iadd(const PyValue& left, const PyValue& right) {
  if (left.is(Kind::List) && (right.is(Kind::List) || right.is(Kind::Tuple))) {
    // Copied out first, so a list extended by itself doubles instead of growing forever.
    ValueList added = right.is(Kind::List) ? right.as_list() : right.as_tuple();
    ValueList& items = left.as_list();
    // Moves only out of the private copy, so the items of right stay intact.
    items.insert(items.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return left;
  }
  return value_add(left, right);
}

PyResult value_real(const PyValue& value) {
  switch (value.kind()) {
    // A bool is turned into the integer 1 or 0; the other real numbers are returned as they are.
    case Kind::Bool: return PyValue::from_int(value.as_int());
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float: return value;
    case Kind::Complex: return PyValue::from_float(value.real());
    default: return PyError::type("object has no attribute 'real'");
  }
}

// The zero follows the number's kind: an integer 0 for bools and integers, 0.0 for floats.
PyResult value_imag(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return PyValue::from_int(0);
    case Kind::Float: return PyValue::from_float(0.0);
    case Kind::Complex: return PyValue::from_float(value.imag());
    default: return PyError::type("object has no attribute 'imag'");
  }
}

// Keeps the first of equal values in their original order: 3, 1, 3, 2 becomes 3, 1, 2. Each value
// is compared with those already kept, so time grows with the square of the length when most are
// distinct.
ValueList distinct_values(ValueList values) {
  ValueList kept;
  kept.reserve(values.size());
  for (PyValue& value : values) {
    if (!contains_equal(kept, value)) kept.push_back(std::move(value));
  }
  return kept;
}

}  // namespace ob::rt
