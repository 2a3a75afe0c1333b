#pragma once
// The exact expression: a tagged union of ten variants with reference-counted, immutable
// children, and the total order that puts every sum and product in one canonical form.
// Copies share nodes; counts are plain integers, so an expression stays on the thread that
// made it. Canonical sums, products, powers and functions are built by canonical.h,
// powers.h and functions.h; the node makers here do no simplification.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace ob::sym {

using rt::BigInt;
using rt::Rational;

// The variant order is the first key of the total order.
enum class ExprKind : std::uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Func, ComplexInfinity, NaN };

enum class FuncKind : std::uint8_t {
  Sin,
  Cos,
  Tan,
  Sec,
  Csc,
  Cot,
  Asin,
  Acos,
  Atan,
  Sinh,
  Cosh,
  Tanh,
  Exp,
  Log,
  Abs,
};
inline constexpr int kFuncKindCount = 15;

// "sin", ..., "Abs": the names printed and read.
std::string_view func_name(FuncKind kind);
// The kind of an exact name (case and length matter); nothing for any other text.
std::optional<FuncKind> func_kind_named(std::string_view name);

struct ExprNode {
  std::uint32_t refs = 0;
  virtual ~ExprNode() = default;
};

class Expr {
 public:
  // The number 0.
  Expr() : Expr(integer(0)) {}
  Expr(const Expr& other) noexcept : kind_(other.kind_), node_(other.node_) { retain(); }
  Expr(Expr&& other) noexcept : kind_(other.kind_), node_(other.node_) { other.node_ = nullptr; }
  Expr& operator=(Expr other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(node_, other.node_);
    return *this;
  }
  ~Expr() { release(); }

  // Atoms.
  static Expr number(Rational value);  // put in lowest terms
  static Expr integer(std::int64_t value);
  static Expr rational(std::int64_t numerator, std::uint64_t denominator);  // reduced
  static Expr symbol(std::string name);
  static Expr pi() { return Expr(ExprKind::Pi); }
  static Expr e() { return Expr(ExprKind::E); }
  static Expr complex_infinity() { return Expr(ExprKind::ComplexInfinity); }
  static Expr nan() { return Expr(ExprKind::NaN); }
  // The exact value of a finite double (0.1 is 3602879701896397/36028797018963968);
  // nothing for an infinity or NaN.
  static std::optional<Expr> from_double(double x);

  // Nodes built as given, without simplification: for the canonical constructors only.
  static Expr add_node(std::vector<Expr> terms);
  static Expr mul_node(std::vector<Expr> factors);
  static Expr pow_node(Expr base, Expr exponent);
  static Expr func_node(FuncKind kind, Expr argument);

  ExprKind kind() const { return kind_; }
  bool is(ExprKind kind) const { return kind_ == kind; }
  bool is_number() const { return kind_ == ExprKind::Number; }
  // A number equal to the given integer.
  bool is_integer_value(std::int64_t value) const;
  bool is_zero() const { return is_integer_value(0); }
  bool is_one() const { return is_integer_value(1); }
  // A number whose denominator is 1.
  bool is_integer() const;

  const Rational& number_value() const;       // Number
  const std::string& symbol_name() const;     // Symbol
  const std::vector<Expr>& operands() const;  // Add terms, Mul factors
  const Expr& base() const;                   // Pow
  const Expr& exponent() const;               // Pow
  FuncKind func() const;                      // Func
  const Expr& argument() const;               // Func
  bool is_func(FuncKind kind) const { return kind_ == ExprKind::Func && func() == kind; }

  // The same node object (so equal without looking inside).
  bool same_node(const Expr& other) const { return kind_ == other.kind_ && node_ == other.node_; }

 private:
  explicit Expr(ExprKind kind, ExprNode* node = nullptr) : kind_(kind), node_(node) { retain(); }
  void retain() noexcept {
    if (node_) ++node_->refs;
  }
  void release() noexcept;

  ExprKind kind_;
  ExprNode* node_;
};

using ExprList = std::vector<Expr>;

// The total order: variant first, then numbers by value, symbols by name bytes, sums and
// products lexicographically, powers by base then exponent, functions by kind then argument.
std::strong_ordering expr_cmp(const Expr& a, const Expr& b);
// Structural equality, agreeing with expr_cmp.
bool expr_eq(const Expr& a, const Expr& b);
// A hash of the structure: equal under expr_eq, equal hashes.
std::size_t expr_hash(const Expr& e);

struct ExprLess {
  bool operator()(const Expr& a, const Expr& b) const { return expr_cmp(a, b) < 0; }
};

}  // namespace ob::sym
