#pragma once
// Runtime values of expressions and the checks on results that the symbolic tests share.

#include <gtest/gtest.h>

#include <string>

#include "expr_builders.h"
#include "runtime/text_forms.h"
#include "sym_module/sympy_module.h"
#include "symbolic/expr_value.h"

namespace ob::sym::testing {

inline rt::PyValue ev(Expr e) {
  return make_expr_value(std::move(e));
}
inline rt::PyValue str(const char* text) {
  return rt::make_str(text);
}
inline rt::PyValue poly(const Expr& e, const char* gen) {
  rt::PyResult p = sympy_call("Poly", {ev(e), str(gen)});
  EXPECT_TRUE(p.ok());
  return p.value();
}

// The result's kind and repr.
inline void expect_value(const rt::PyResult& got, rt::Kind kind, const std::string& repr) {
  ASSERT_TRUE(got.ok()) << got.error().debug_text();
  EXPECT_EQ(got.value().kind(), kind) << rt::value_repr(got.value());
  EXPECT_EQ(rt::value_repr(got.value()), repr);
}

// An Expr result structurally equal to want.
inline void expect_expr(const rt::PyResult& got, const Expr& want) {
  ASSERT_TRUE(got.ok()) << got.error().debug_text();
  ASSERT_TRUE(got.value().is(rt::Kind::Expr)) << rt::value_repr(got.value());
  EXPECT_TRUE(expr_eq(value_as_expr(got.value()), want))
      << text(value_as_expr(got.value())) << " vs " << text(want);
}

inline void expect_error(const rt::PyResult& got, const rt::PyError& want) {
  ASSERT_FALSE(got.ok()) << rt::value_repr(got.value());
  EXPECT_EQ(got.error(), want);
}

}  // namespace ob::sym::testing
