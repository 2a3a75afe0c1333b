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

std::string quoted_escaped(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string PyError::debug_text(bool multiline) const {
  std::string out = error_kind_name(kind);
  if (!error_kind_has_message(kind)) return out;
  out.append(multiline ? "(\n    " : "(");
  out.append(quoted_escaped(message));
  out.append(multiline ? ",\n)" : ")");
  return out;
}

PyError unsupported_operand(const char* op) {
  return PyError::type(std::string("unsupported operand for ") + op);
}

}  // namespace ob::rt
