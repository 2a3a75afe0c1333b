/*
 * Parses a document text into a tree of SourceValue with RapidJSON's event parser. read_source
 * drives the parser, whose events reach TreeBuilder: containers wait on a stack until their end
 * event, and a finished value is attached to the innermost open container or becomes the root.
 * Syntax errors, too deep nesting and leftover text all go through fault_at, which turns a byte
 * offset into a line and column.
 */
#include "bridge/source_json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <utility>

#include "text/utf8.h"

namespace ob::desktop {
namespace {

// Deeper than any formula tree of the documents. The parser descends one call per level and
// stops at the level the builder refuses, so the stack stays bounded.
constexpr std::size_t kMaxDepth = 128;

// The recursive parser reports each value once it has consumed the value's last character,
// which is what the builder takes as the value's end.
constexpr unsigned kParseFlags = rapidjson::kParseValidateEncodingFlag |
                                 rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;

// Builds the tree from the parser's events; each value's end is where the stream stands when
// the parser reports it.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
 public:
  explicit TreeBuilder(const rapidjson::MemoryStream& stream) : stream_(stream) {}

  bool Null() { return add(SourceValue{}); }
  bool Bool(bool b) {
    SourceValue value;
    value.kind = SourceKind::Bool;
    value.boolean = b;
    return add(std::move(value));
  }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return add(scalar(SourceKind::Number, text, length));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return add(scalar(SourceKind::String, text, length));
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    keys_.back().assign(text, length);
    return true;
  }
  bool StartObject() { return open(SourceKind::Object); }
  bool StartArray() { return open(SourceKind::Array); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  bool too_deep() const { return too_deep_; }
  SourceValue take_root() { return std::move(root_); }

 private:
  static SourceValue scalar(SourceKind kind, const char* text, rapidjson::SizeType length) {
    SourceValue value;
    value.kind = kind;
    value.text.assign(text, length);
    return value;
  }

  bool open(SourceKind kind) {
    // Counts the containers already open: 128 may nest, and the 129th returns false, which makes
    // the parser stop. The flag lets read_source tell this stop from a syntax error.
    if (open_.size() >= kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    open_.emplace_back();
    open_.back().kind = kind;
    keys_.emplace_back();
    return true;
  }

  // keys_ runs parallel to open_, one pending member name per open container. For {"a":{"b":1}} it
  // holds "a", "b" while the inner object is open; popping "b" first leaves "a" on top, the name
  // under which add files the finished object in its parent.
  bool close() {
    SourceValue done = std::move(open_.back());
    open_.pop_back();
    keys_.pop_back();
    return add(std::move(done));
  }

  bool add(SourceValue value) {
    // Must be read now, before the parser moves on: in [12, 3] the stream stands at 3 when 12 is
    // reported.
    value.end = stream_.Tell();
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (SourceValue& parent = open_.back(); parent.kind == SourceKind::Array) {
      parent.items.push_back(std::move(value));
    } else {
      parent.members.push_back(SourceMember{std::move(keys_.back()), std::move(value)});
    }
    return true;
  }

  const rapidjson::MemoryStream& stream_;
  std::vector<SourceValue> open_;
  std::vector<std::string> keys_;
  SourceValue root_;
  bool too_deep_ = false;
};

bool is_json_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string describe(const ReadFault& fault) {
  return fault.message + " at line " + std::to_string(fault.line) + " column " + std::to_string(fault.column);
}

ReadFault fault_at(std::string_view text, std::size_t offset, std::string message) {
  const text::LineColumn place = text::line_column_at(text, offset);
  return {std::move(message), place.line, place.column};
}

std::variant<SourceValue, ReadFault> read_source(std::string_view text) {
  rapidjson::MemoryStream stream(text.data(), text.size());
  TreeBuilder builder(stream);
  rapidjson::Reader reader;
  if (!reader.Parse<kParseFlags>(stream, builder)) {
    std::string message =
        builder.too_deep() ? "nested too deeply" : rapidjson::GetParseError_En(reader.GetParseErrorCode());
    return fault_at(text, reader.GetErrorOffset(), std::move(message));
  }
  // The parser stops after the root value, so the rest is checked here: for "{} x" it stops at 2,
  // the blank is skipped, and the fault is placed at offset 3.
  std::size_t rest = stream.Tell();
  while (rest < text.size() && is_json_blank(text[rest])) ++rest;
  if (rest < text.size()) return fault_at(text, rest, "trailing characters");
  return builder.take_root();
}

}  // namespace ob::desktop
