#pragma once
// The rules by which the built-in documents' records are read (the model document and the
// model index follow the same ones):
// - a record is a JSON object whose members are matched by exact name; an undeclared member is
//   skipped; a declared member given twice is "duplicate field `{}`"; a required member that
//   is absent is "missing field `{}`", checked in declaration order;
// - a record inside a document may also be an array of its members in declaration order, with
//   trailing members that have defaults left out; too few or too many elements is
//   "invalid length {}, expected struct {} with {} elements";
// - types are exact: a string is only a JSON string, a list only an array, a map only an
//   object; null only where a reader says so; a map keyed twice keeps the later value.
// The first fault stops the reading; every value read after it is a default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bridge/source_json.h"
#include "json/json_value.h"

namespace ob::desktop {

class RecordReader;

// One declared member of a record type: its name, whether it must be given, and how its value
// is read into the record.
template <class Record>
struct MemberReader {
  std::string_view name;
  bool required;
  void (*read)(RecordReader& reader, const SourceValue& value, Record& record);
};

template <class Record>
struct RecordShape {
  std::string_view name;  // the type's name in length faults, "CapData"
  std::vector<MemberReader<Record>> members;
};

class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  bool failed() const { return fault_.has_value(); }
  const std::optional<ReadFault>& fault() const { return fault_; }
  // Keeps the first fault only.
  void fail(std::string message, std::size_t offset);

  std::string text(const SourceValue& value);
  std::optional<std::string> text_or_null(const SourceValue& value);
  std::uint8_t style(const SourceValue& value);  // an integer from 0 to 255
  json::Value any(const SourceValue& value);     // any JSON value, as written
  std::optional<json::Value> any_or_null(const SourceValue& value);
  // Whether the value is an array of exactly `size` elements ("a tuple of size {}").
  bool tuple(const SourceValue& value, std::size_t size);
  // Exactly `size` strings in an array; empty after a fault.
  std::vector<std::string> strings(const SourceValue& value, std::size_t size);

  template <class Item, class ReadItem>
  std::vector<Item> list(const SourceValue& value, ReadItem read_item) {
    std::vector<Item> items;
    if (!expect(value, SourceKind::Array, "a sequence")) return items;
    for (const SourceValue& item : value.items) {
      items.push_back(read_item(*this, item));
      if (failed()) break;
    }
    return items;
  }

  template <class Item, class ReadItem>
  std::unordered_map<std::string, Item> map(const SourceValue& value, ReadItem read_item) {
    std::unordered_map<std::string, Item> entries;
    if (!expect(value, SourceKind::Object, "a map")) return entries;
    for (const auto& [key, item] : value.members) {
      entries.insert_or_assign(key, read_item(*this, item));
      if (failed()) break;
    }
    return entries;
  }

  // A record in object form, or in array form when `array_form` allows it.
  template <class Record>
  Record record(const SourceValue& value, const RecordShape<Record>& shape, bool array_form = true) {
    Record record{};
    if (failed()) return record;
    if (value.kind == SourceKind::Object) {
      read_members(value, shape, record);
    } else if (array_form && value.kind == SourceKind::Array) {
      read_elements(value, shape, record);
    } else {
      type_fault(value, "struct " + std::string(shape.name));
    }
    return record;
  }

 private:
  template <class Record>
  void read_members(const SourceValue& value, const RecordShape<Record>& shape, Record& record) {
    std::vector<bool> seen(shape.members.size(), false);
    for (const auto& [name, member] : value.members) {
      for (std::size_t i = 0; i < shape.members.size(); ++i) {
        if (shape.members[i].name != name) continue;
        if (seen[i]) return fail("duplicate field `" + name + "`", member.end);
        seen[i] = true;
        shape.members[i].read(*this, member, record);
        if (failed()) return;
      }
    }
    for (std::size_t i = 0; i < shape.members.size(); ++i) {
      if (!seen[i] && shape.members[i].required) {
        return fail("missing field `" + std::string(shape.members[i].name) + "`", value.end);
      }
    }
  }

  template <class Record>
  void read_elements(const SourceValue& value, const RecordShape<Record>& shape, Record& record) {
    const std::size_t given = value.items.size();
    bool complete = given <= shape.members.size();
    for (std::size_t i = given; complete && i < shape.members.size(); ++i) {
      complete = !shape.members[i].required;
    }
    if (!complete) {
      return length_fault(value, given,
                          "struct " + std::string(shape.name) + " with " +
                              std::to_string(shape.members.size()) + " elements");
    }
    for (std::size_t i = 0; i < given && !failed(); ++i) shape.members[i].read(*this, value.items[i], record);
  }

  bool expect(const SourceValue& value, SourceKind kind, std::string_view expected);
  void type_fault(const SourceValue& value, std::string_view expected);
  void length_fault(const SourceValue& value, std::size_t given, std::string_view expected);

  std::string_view text_;
  std::optional<ReadFault> fault_;
};

// An item reader for RecordReader::list and ::map: each item a record of this shape.
template <class Record>
auto records_of(const RecordShape<Record>& shape) {
  return [&shape](RecordReader& reader, const SourceValue& item) { return reader.record(item, shape); };
}

}  // namespace ob::desktop
