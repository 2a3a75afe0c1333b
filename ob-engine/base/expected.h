#pragma once
// A value, or the failure that stands in its place. Failures travel as values: the runtime's
// results and the core's readers are both this one template with their own failure type.

#include <utility>
#include <variant>

namespace ob::base {

// Either a T or an E. Construct from either implicitly, so `return failure;` and
// `return value;` both work in a function returning Expected<T, E>.
template <class T, class E>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(E error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

}  // namespace ob::base

#define OB_CONCAT_INNER(a, b) a##b
#define OB_CONCAT(a, b) OB_CONCAT_INNER(a, b)

// OB_TRY(auto x, expr): evaluates expr (an Expected); on failure returns its error from the
// enclosing function, otherwise declares x with the value.
#define OB_TRY(decl, expr) OB_TRY_IMPL(OB_CONCAT(ob_try_result_, __LINE__), decl, expr)
#define OB_TRY_IMPL(tmp, decl, expr)            \
  auto tmp = (expr);                            \
  if (!tmp.ok()) return std::move(tmp).error(); \
  decl = std::move(tmp).value()

// OB_CHECK(expr): evaluates expr (an Expected) and returns its error on failure.
#define OB_CHECK(expr)                                                    \
  do {                                                                    \
    auto ob_check_result = (expr);                                        \
    if (!ob_check_result.ok()) return std::move(ob_check_result).error(); \
  } while (0)
