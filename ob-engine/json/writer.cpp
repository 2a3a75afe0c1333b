/*
 * Serialises a `Value` tree by recursive descent: one writer appends each piece to a single output
 * string, which is moved out at the end. Arrays and objects call back into the type dispatch for
 * their elements, so call-stack use grows with nesting depth. Strings and object keys share one
 * escaping routine, which the standalone literal function uses too.
 */
#include "json/writer.h"

namespace ob::json {
namespace {

// The escape of a character that may not appear raw in a JSON string, or nothing.
// Control characters without a short form are written as Python writes them (\u001f).
std::string_view escape_of(unsigned char c, char (&buffer)[6]) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\b': return "\\b";
    case '\f': return "\\f";
    default: break;
  }
  // Bytes from 0x80 up also pass unescaped, which keeps UTF-8 sequences whole; as a signed char
  // they would be negative and fall through to the hex form.
  if (c >= 0x20) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  buffer[0] = '\\';
  buffer[1] = 'u';
  buffer[2] = '0';
  buffer[3] = '0';
  buffer[4] = kHex[c >> 4];
  buffer[5] = kHex[c & 0xF];
  // This view points into the caller's buffer, so it must be used before the next call overwrites
  // it.
  return {buffer, sizeof buffer};
}

void append_string_literal(std::string& out, std::string_view text) {
  out += '"';
  // Start of the bytes not yet written, so that unescaped runs are appended whole: in a"b the
  // quote at 1 flushes a and sets this to 2, leaving b for the last append.
  std::size_t copied = 0;
  char buffer[6];
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view escape = escape_of(static_cast<unsigned char>(text[i]), buffer);
    if (escape.empty()) continue;
    out.append(text, copied, i - copied);
    out += escape;
    copied = i + 1;
  }
  out.append(text, copied);
  out += '"';
}

class TextWriter {
 public:
  explicit TextWriter(Separators separators)
      : item_separator_(separators == Separators::Python ? ", " : ","),
        key_separator_(separators == Separators::Python ? ": " : ":") {}

  void write(const Value& value) {
    switch (value.type()) {
      case Type::Null: out_ += "null"; break;
      case Type::Bool: out_ += value.as_bool() ? "true" : "false"; break;
      case Type::Number: out_ += value.number_text(); break;
      case Type::String: append_string_literal(out_, value.as_string()); break;
      case Type::Array: write_array(value.items()); break;
      case Type::Object: write_object(value.members()); break;
    }
  }

  // Moves the text out, so call it last.
  std::string take() { return std::move(out_); }

 private:
  void write_array(const Array& items) {
    out_ += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out_ += item_separator_;
      write(items[i]);
    }
    out_ += ']';
  }

  void write_object(const Object& members) {
    out_ += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0) out_ += item_separator_;
      append_string_literal(out_, members[i].first);
      out_ += key_separator_;
      write(members[i].second);
    }
    out_ += '}';
  }

  // Both separators view string literals, which outlive the writer.
  std::string_view item_separator_;
  std::string_view key_separator_;
  std::string out_;
};

}  // namespace

std::string write(const Value& value, Separators separators) {
  TextWriter writer(separators);
  writer.write(value);
  return writer.take();
}

std::string write_string_literal(std::string_view text) {
  std::string out;
  append_string_literal(out, text);
  return out;
}

}  // namespace ob::json
