#pragma once
// An ordered JSON value: object members keep their insertion order, and numbers keep
// their written text until a caller converts them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ob::json {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

enum class Type { Null, Bool, Number, String, Array, Object };

class Value {
 public:
  Value() = default;  // null
  static Value boolean(bool b);
  // A number from its JSON text (the caller guarantees valid JSON number syntax).
  static Value number(std::string text);
  static Value number(std::int64_t i);
  static Value string(std::string text);
  static Value array(Array items = {});
  static Value object(Object members = {});

  Type type() const;
  bool is_null() const { return type() == Type::Null; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_number() const { return type() == Type::Number; }
  bool is_string() const { return type() == Type::String; }
  bool is_array() const { return type() == Type::Array; }
  bool is_object() const { return type() == Type::Object; }

  bool as_bool() const;
  const std::string& number_text() const;
  const std::string& as_string() const;
  Array& items();
  const Array& items() const;
  Object& members();
  const Object& members() const;

  // The number as the nearest double; nothing when this is not a number.
  std::optional<double> to_double() const;
  // The number as a 64-bit integer when its text is an integer that fits.
  std::optional<std::int64_t> to_int64() const;

  // The first member with this key, or null when absent or when this is not an object.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets a member: an existing key keeps its position and gets the new value.
  void set(std::string key, Value value);
  void push_back(Value value);

  bool operator==(const Value& other) const = default;

 private:
  struct NumberText {
    std::string text;
    bool operator==(const NumberText&) const = default;
  };
  using Storage = std::variant<std::monostate, bool, NumberText, std::string, Array, Object>;
  explicit Value(Storage storage) : storage_(std::move(storage)) {}
  Storage storage_;
};

// The text of the object's member `key` when it is a string; nothing when it is absent, not a
// string, or `object` is no object.
std::optional<std::string> string_member(const Value& object, std::string_view key);

}  // namespace ob::json
