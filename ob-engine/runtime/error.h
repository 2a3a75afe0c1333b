#pragma once
// The runtime exception and the result type that every runtime operation returns.
// Failures travel as values: no C++ exception leaves the runtime.

#include <cstdint>
#include <string>
#include <utility>

#include "base/expected.h"

namespace ob::rt {

enum class ErrorKind : std::uint8_t { Value, ZeroDivision, Overflow, Type, Key, Index, Unsupported, Other };

// Whether an error of this kind carries a message (Value, Type, Key, Unsupported, Other).
bool error_kind_has_message(ErrorKind kind);
const char* error_kind_name(ErrorKind kind);

struct PyError {
  ErrorKind kind = ErrorKind::Other;
  std::string message;  // empty for ZeroDivision, Overflow and Index

  static PyError value(std::string message) { return {ErrorKind::Value, std::move(message)}; }
  static PyError type(std::string message) { return {ErrorKind::Type, std::move(message)}; }
  static PyError key(std::string message) { return {ErrorKind::Key, std::move(message)}; }
  static PyError unsupported(std::string message) { return {ErrorKind::Unsupported, std::move(message)}; }
  static PyError other(std::string message) { return {ErrorKind::Other, std::move(message)}; }
  static PyError zero_division() { return {ErrorKind::ZeroDivision, {}}; }
  static PyError overflow() { return {ErrorKind::Overflow, {}}; }
  static PyError index() { return {ErrorKind::Index, {}}; }

  // Debug text: the kind's name, then ("message") with backslash escapes for kinds
  // with a message; the multi-line form puts the message on its own indented line.
  std::string debug_text(bool multiline = false) const;

  bool operator==(const PyError&) const = default;
};

// "unsupported operand for {}" with the operator or builtin's text.
PyError unsupported_operand(const char* op);

// Either a T or a PyError: what every runtime operation returns.
template <class T>
using Result = base::Expected<T, PyError>;

struct Ok {
  bool operator==(const Ok&) const = default;
};
// The result of an operation that succeeds with nothing.
using Status = Result<Ok>;

}  // namespace ob::rt
