#pragma once
// A JSON text read as written, for the readers of the built-in documents: every member of an
// object is kept in order, a repeated name included (the record reader must see it), numbers
// keep their text, and every value knows where it ends in the text, so that a fault can name
// its line and column.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ob::desktop {

enum class SourceKind { Null, Bool, Number, String, Array, Object };

struct SourceMember;

struct SourceValue {
  SourceKind kind = SourceKind::Null;
  bool boolean = false;
  std::string text;  // a string's decoded text, or a number's written text
  std::vector<SourceValue> items;
  std::vector<SourceMember> members;
  std::size_t end = 0;  // offset just past the value in the text
};

// A struct, not a std::pair: a pair of a type still being defined is refused by some standard
// libraries' completeness checks, while a vector of a declared struct is allowed.
struct SourceMember {
  std::string name;
  SourceValue value;
};

// A fault in a document text: what is wrong and where (1-based; the column counts characters).
struct ReadFault {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;
};

// "{message} at line {line} column {column}".
std::string describe(const ReadFault& fault);

// The fault at a byte offset of the text.
ReadFault fault_at(std::string_view text, std::size_t offset, std::string message);

// The text as one JSON value followed by nothing but white space, or the syntax fault.
std::variant<SourceValue, ReadFault> read_source(std::string_view text);

}  // namespace ob::desktop
