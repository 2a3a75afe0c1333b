/*
 * Gives errors their names and their debug text. The text starts with the kind's name, and only
 * kinds that carry a message go on to the quoted, escaped message in parentheses. Escaping works
 * on the bytes of UTF-8 text, so other multi-byte characters pass through unchanged.
 */
#include "runtime/error.h"

namespace ob::rt {

bool error_kind_has_message(ErrorKind kind) {
  return kind != ErrorKind::ZeroDivision && kind != ErrorKind::Overflow && kind != ErrorKind::Index;
}

const char* error_kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Value: return "Value";
    case ErrorKind::ZeroDivision: return "ZeroDivision";
    case ErrorKind::Overflow: return "Overflow";
    case ErrorKind::Type: return "Type";
    case ErrorKind::Key: return "Key";
    case ErrorKind::Index: return "Index";
    case ErrorKind::Unsupported: return "Unsupported";
    case ErrorKind::Other: return "Other";
  }
  return "Other";
}

namespace {

void append_code_escape(std::string& out, unsigned code) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[code & 0xF]);
    code >>= 4;
  } while (code != 0);
  out += "\\u{" + digits + "}";
}

// The message as a double-quoted literal: quotes, backslashes and control characters (C0, DEL
// and C1) escaped, as a debug print writes a string.
std::string quoted_escaped(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    // Zero stands for the end of the text, so a final 0xC2 byte is copied as it is.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (c < 0x20 || c == 0x7F) {
      append_code_escape(out, c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F
      append_code_escape(out, next);
      // The second byte is already part of the escape and must not be written again.
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string PyError::debug_text(bool multiline) const {
  std::string out = error_kind_name(kind);
  if (!error_kind_has_message(kind)) return out;
  // A Type error with message x gives Type("x") on one line.
  out.append(multiline ? "(\n    " : "(");
  out.append(quoted_escaped(message));
  out.append(multiline ? ",\n)" : ")");
  return out;
}

PyError unsupported_operand(const char* op) {
  return PyError::type(std::string("unsupported operand for ") + op);
}

}  // namespace ob::rt
