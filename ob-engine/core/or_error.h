#pragma once
// A value, or why there is none: what the pack loader and the input readers return.
// Failures travel as values, as they do in the runtime.

#include <string>
#include <utility>
#include <variant>

namespace ob::core {

// The common failure: a text for the user or the caller's own message.
struct Failure {
  std::string message;
};

template <class T, class E = Failure>
class [[nodiscard]] OrError {
 public:
  OrError(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  OrError(E failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const E& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, E> state_;
};

}  // namespace ob::core

#define OB_OR_ERROR_CONCAT_INNER(a, b) a##b
#define OB_OR_ERROR_CONCAT(a, b) OB_OR_ERROR_CONCAT_INNER(a, b)

// OB_TRY_OR_FAIL(auto x, expr): evaluates expr (an OrError); on failure returns its failure from
// the enclosing function, otherwise declares x with the value.
#define OB_TRY_OR_FAIL(decl, expr) OB_TRY_OR_FAIL_IMPL(OB_OR_ERROR_CONCAT(ob_or_error_, __LINE__), decl, expr)
#define OB_TRY_OR_FAIL_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                         \
  if (!tmp.ok()) return tmp.failure();       \
  decl = std::move(tmp).value()
