/*
 * Builds, compares and hashes immutable expression trees whose nodes are shared by reference
 * count. The makers wrap a newly allocated node in a handle that carries its kind, and the
 * accessors cast the node back on the strength of that kind, so a caller must check the kind
 * before reading. Ordering, equality and hashing walk the trees recursively and must stay in
 * agreement, as they all rely on the same stored member order. Numbers pass through one maker that
 * reduces them, which lets equality and hashing look at numerator and denominator directly.
 */
#include "symbolic/expr.h"

#include <array>
#include <cmath>

namespace ob::sym {
namespace {

struct NumberNode : ExprNode {
  explicit NumberNode(Rational v) : value(std::move(v)) {}
  Rational value;
};

struct SymbolNode : ExprNode {
  explicit SymbolNode(std::string n) : name(std::move(n)) {}
  std::string name;
};

// Sums and products hold their members; a power holds [base, exponent]; a function [argument].
struct CompoundNode : ExprNode {
  CompoundNode(FuncKind k, ExprList m) : func(k), members(std::move(m)) {}
  FuncKind func;
  ExprList members;
};

// Indexed by FuncKind, so the order must match the enumerators; a new kind needs its name at the
// same position and a larger kFuncKindCount.
constexpr std::array<std::string_view, kFuncKindCount> kFuncNames = {"sin",  "cos",  "tan",  "sec",  "csc",
                                                                     "cot",  "asin", "acos", "atan", "sinh",
                                                                     "cosh", "tanh", "exp",  "log",  "Abs"};

// The cast is unchecked: the handle's kind, not the node, tells which type this is, so reading a
// symbol node as a number is undefined behaviour.
template <class T>
const T& node_as(ExprNode* node) {
  return *static_cast<const T*>(node);
}

// -1, 0 and 1 are made so often that each thread keeps one node of each.
const Expr* small_integer(std::int64_t value) {
  // Filled through number, not integer, because integer calls this function and would re-enter the
  // initialisation. Each thread needs its own array since the reference counts are not atomic. The
  // index is value + 1, so -1 sits at 0 and 1 at 2.
  thread_local const std::array<Expr, 3> cache = {Expr::number(Rational(-1)), Expr::number(Rational(0)),
                                                  Expr::number(Rational(1))};
  return value >= -1 && value <= 1 ? &cache[static_cast<std::size_t>(value + 1)] : nullptr;
}

// The first differing member decides. When one list is a prefix of the other the shorter comes
// first, so [x, y] precedes [x, y, z].
std::strong_ordering list_cmp(const ExprList& a, const ExprList& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto order = expr_cmp(a[i], b[i]); order != 0) return order;
  }
  return a.size() <=> b.size();
}

// A denominator of 1, read from its limbs (this runs in every comparison of numbers).
bool is_integral(const Rational& q) {
  const mpz_srcptr den = mpq_denref(q.get_mpq_t());
  return den->_mp_size == 1 && den->_mp_d[0] == 1;
}

std::strong_ordering rational_cmp(const Rational& a, const Rational& b) {
  // Integers, the common case, compare without the cross products of fractions.
  const bool integers = is_integral(a) && is_integral(b);
  const int c = integers ? mpz_cmp(mpq_numref(a.get_mpq_t()), mpq_numref(b.get_mpq_t())) : cmp(a, b);
  return c < 0   ? std::strong_ordering::less
         : c > 0 ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

}  // namespace

std::string_view func_name(FuncKind kind) {
  return kFuncNames[static_cast<std::size_t>(kind)];
}

std::optional<FuncKind> func_kind_named(std::string_view name) {
  for (std::size_t i = 0; i < kFuncNames.size(); ++i) {
    if (kFuncNames[i] == name) return static_cast<FuncKind>(i);
  }
  return std::nullopt;
}

void Expr::release() noexcept {
  // A node starts with zero references and the handle's constructor adds the first, so the last
  // handle to go deletes it. Deleting a compound node destroys its members, which releases the
  // children in nested calls. Constants such as pi, and moved-from handles, have no node.
  if (node_ && --node_->refs == 0) delete node_;
}

Expr Expr::number(Rational value) {
  // 2/4 becomes 1/2, and the sign moves to the numerator. Equality and hashing depend on this
  // single form. The denominator must not be zero.
  value.canonicalize();
  return Expr(ExprKind::Number, new NumberNode(std::move(value)));
}

Expr Expr::integer(std::int64_t value) {
  if (const Expr* cached = small_integer(value)) return *cached;
  return number(Rational(BigInt(static_cast<long>(value))));
}

Expr Expr::rational(std::int64_t numerator, std::uint64_t denominator) {
  return number(
      Rational(BigInt(static_cast<long>(numerator)), BigInt(static_cast<unsigned long>(denominator))));
}

Expr Expr::symbol(std::string name) {
  return Expr(ExprKind::Symbol, new SymbolNode(std::move(name)));
}

std::optional<Expr> Expr::from_double(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  Rational exact;
  mpq_set_d(exact.get_mpq_t(), x);  // exact: every finite double is a dyadic fraction
  return number(std::move(exact));
}

Expr Expr::add_node(ExprList terms) {
  // The function kind is a filler in sums, products and powers: comparison, equality and hashing
  // read it for Func nodes alone.
  return Expr(ExprKind::Add, new CompoundNode(FuncKind::Sin, std::move(terms)));
}
Expr Expr::mul_node(ExprList factors) {
  return Expr(ExprKind::Mul, new CompoundNode(FuncKind::Sin, std::move(factors)));
}
// The base goes in first and the exponent second; base() and exponent() read these positions, and
// list_cmp therefore orders powers by base before exponent.
Expr Expr::pow_node(Expr base, Expr exponent) {
  ExprList members;
  members.reserve(2);
  members.push_back(std::move(base));
  members.push_back(std::move(exponent));
  return Expr(ExprKind::Pow, new CompoundNode(FuncKind::Sin, std::move(members)));
}
Expr Expr::func_node(FuncKind kind, Expr argument) {
  ExprList members;
  members.push_back(std::move(argument));
  return Expr(ExprKind::Func, new CompoundNode(kind, std::move(members)));
}

bool Expr::is_integer_value(std::int64_t value) const {
  if (!is_number()) return false;
  const Rational& q = number_value();
  // The range test has to precede get_si, which keeps only the low bits of a larger number: with a
  // 64-bit long, 2^64 would read as 0 and pass for zero.
  return q.get_den() == 1 && q.get_num().fits_slong_p() && q.get_num().get_si() == value;
}

bool Expr::is_integer() const {
  return is_number() && number_value().get_den() == 1;
}

const Rational& Expr::number_value() const {
  return node_as<NumberNode>(node_).value;
}
const std::string& Expr::symbol_name() const {
  return node_as<SymbolNode>(node_).name;
}
const ExprList& Expr::operands() const {
  return node_as<CompoundNode>(node_).members;
}
const Expr& Expr::base() const {
  return operands()[0];
}
const Expr& Expr::exponent() const {
  return operands()[1];
}
FuncKind Expr::func() const {
  return node_as<CompoundNode>(node_).func;
}
const Expr& Expr::argument() const {
  return operands()[0];
}

// Kinds are settled first, so inside the switch both sides can be read with the same accessors.
// Shared nodes end the walk early, and constants without a node also match there, both pointers
// being null.
std::strong_ordering expr_cmp(const Expr& a, const Expr& b) {
  if (a.kind() != b.kind()) return a.kind() <=> b.kind();
  if (a.same_node(b)) return std::strong_ordering::equal;
  switch (a.kind()) {
    case ExprKind::Number: return rational_cmp(a.number_value(), b.number_value());
    case ExprKind::Symbol: return a.symbol_name().compare(b.symbol_name()) <=> 0;
    case ExprKind::Add:
    case ExprKind::Mul:
    case ExprKind::Pow: return list_cmp(a.operands(), b.operands());
    case ExprKind::Func:
      if (a.func() != b.func()) return a.func() <=> b.func();
      return expr_cmp(a.argument(), b.argument());
    case ExprKind::Pi:
    case ExprKind::E:
    case ExprKind::ComplexInfinity:
    case ExprKind::NaN: break;
  }
  return std::strong_ordering::equal;
}

// Lists of different lengths are rejected before a member is looked at, which expr_cmp cannot do.
// Members are matched by position, so two sums are equal only if they store their terms in the
// same order.
bool expr_eq(const Expr& a, const Expr& b) {
  if (a.kind() != b.kind()) return false;
  if (a.same_node(b)) return true;
  switch (a.kind()) {
    case ExprKind::Number: return a.number_value() == b.number_value();
    case ExprKind::Symbol: return a.symbol_name() == b.symbol_name();
    case ExprKind::Add:
    case ExprKind::Mul:
    case ExprKind::Pow: {
      const ExprList& x = a.operands();
      const ExprList& y = b.operands();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!expr_eq(x[i], y[i])) return false;
      }
      return true;
    }
    case ExprKind::Func: return a.func() == b.func() && expr_eq(a.argument(), b.argument());
    default: return true;
  }
}

// Each mix folds a value into the state left by the ones before, so member order affects the
// result. Nothing is cached: every call walks the whole tree, and a shared node is hashed again
// wherever it occurs.
std::size_t expr_hash(const Expr& e) {
  std::uint64_t h = static_cast<std::uint64_t>(e.kind()) + 0x9E3779B97F4A7C15ull;
  const auto mix = [&h](std::uint64_t v) {
    h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  };
  switch (e.kind()) {
    case ExprKind::Number:
      for (mpz_srcptr part :
           {mpq_numref(e.number_value().get_mpq_t()), mpq_denref(e.number_value().get_mpq_t())}) {
        // GMP keeps the sign in the size field, so mixing it separates 3 (size 1) from -3 (size
        // -1), whose limbs are the same. Zero has size 0 and no limbs.
        mix(static_cast<std::uint64_t>(part->_mp_size));
        for (std::size_t i = 0; i < mpz_size(part); ++i) mix(mpz_getlimbn(part, static_cast<mp_size_t>(i)));
      }
      break;
    case ExprKind::Symbol: mix(std::hash<std::string>{}(e.symbol_name())); break;
    case ExprKind::Func: mix(static_cast<std::uint64_t>(e.func())); [[fallthrough]];
    case ExprKind::Add:
    case ExprKind::Mul:
    case ExprKind::Pow:
      for (const Expr& m : e.operands()) mix(expr_hash(m));
      break;
    default: break;
  }
  return static_cast<std::size_t>(h);
}

}  // namespace ob::sym
