#pragma once
// The runtime exception and the result type that every runtime operation returns.
// Failures travel as values: no C++ exception leaves the runtime.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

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

// Either a T or a PyError. Construct from either implicitly, so `return error;`
// and `return value;` both work in a function returning Result<T>.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(PyError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  PyError& error() & { return std::get<1>(state_); }
  const PyError& error() const& { return std::get<1>(state_); }
  PyError&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, PyError> state_;
};

struct Ok {
  bool operator==(const Ok&) const = default;
};
// The result of an operation that succeeds with nothing.
using Status = Result<Ok>;

}  // namespace ob::rt

#define OB_CONCAT_INNER(a, b) a##b
#define OB_CONCAT(a, b) OB_CONCAT_INNER(a, b)

// OB_TRY(auto x, expr): evaluates expr (a Result); on failure returns its error from the
// enclosing function, otherwise declares x with the value.
#define OB_TRY(decl, expr) OB_TRY_IMPL(OB_CONCAT(ob_try_result_, __LINE__), decl, expr)
#define OB_TRY_IMPL(tmp, decl, expr)     \
  auto tmp = (expr);                     \
  if (!tmp.ok()) return std::move(tmp).error(); \
  decl = std::move(tmp).value()

// OB_CHECK(expr): evaluates expr (a Result) and returns its error on failure.
#define OB_CHECK(expr)                                                   \
  do {                                                                   \
    auto ob_check_result = (expr);                                       \
    if (!ob_check_result.ok()) return std::move(ob_check_result).error(); \
  } while (0)
