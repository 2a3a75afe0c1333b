/*
 * Turns formulas written with ordinary operators, such as 2 * x + 1, into expressions by handing
 * each step to the library's own makers. Plain integers are wrapped by num first and then take the
 * same path as expressions. Because simplification happens at each operator, a test that wants one
 * particular node has to build it with the node makers of Expr instead.
 */
#pragma once
// Operators that build canonical expressions, so test tables read like the formulas they test.

#include <string>

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"
#include "symbolic/printer.h"

namespace ob::sym::testing {

inline Expr sym(const char* name) {
  return Expr::symbol(name);
}
inline Expr num(long n) {
  return Expr::integer(n);
}
inline Expr frac(long p, unsigned long q) {
  return Expr::rational(p, q);
}
// Operands are taken by value and moved on, so a named expression stays usable after the call.
inline Expr operator+(Expr a, Expr b) {
  return expr_add2(std::move(a), std::move(b));
}
inline Expr operator-(Expr a, Expr b) {
  return expr_sub2(std::move(a), std::move(b));
}
inline Expr operator-(Expr a) {
  return sym_neg(std::move(a));
}
inline Expr operator*(Expr a, Expr b) {
  return make_mul_pair(std::move(a), std::move(b));
}
inline Expr operator/(Expr a, Expr b) {
  return sym_div(std::move(a), std::move(b));
}
inline Expr operator+(Expr a, long b) {
  return std::move(a) + num(b);
}
inline Expr operator-(Expr a, long b) {
  return std::move(a) - num(b);
}
inline Expr operator-(long a, Expr b) {
  return num(a) - std::move(b);
}
// Without this overload a formula that starts with a number, as in 2 * y, would need num around
// it.
inline Expr operator*(long a, Expr b) {
  return num(a) * std::move(b);
}
inline Expr operator/(Expr a, long b) {
  return std::move(a) / num(b);
}
inline Expr pw(Expr b, Expr e) {
  return make_pow(std::move(b), std::move(e));
}
inline Expr pw(Expr b, long e) {
  return make_pow(std::move(b), num(e));
}
inline Expr fn(FuncKind kind, Expr a) {
  return make_func(kind, std::move(a));
}
inline Expr sin_(Expr a) {
  return fn(FuncKind::Sin, std::move(a));
}
inline Expr cos_(Expr a) {
  return fn(FuncKind::Cos, std::move(a));
}
inline Expr exp_(Expr a) {
  return fn(FuncKind::Exp, std::move(a));
}
inline Expr log_(Expr a) {
  return fn(FuncKind::Log, std::move(a));
}
inline Expr abs_(Expr a) {
  return fn(FuncKind::Abs, std::move(a));
}
inline std::string text(const Expr& e) {
  return expr_to_text(e);
}

}  // namespace ob::sym::testing
