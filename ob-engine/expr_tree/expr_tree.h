#pragma once
// The expression trees an engine pack carries (output expressions, conditions, equations and
// the forms of formula relations), read from their JSON nodes. A tree stays exactly as written:
// nothing is simplified, merged or reordered.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "json/json_value.h"

namespace ob::tree {

enum class NodeKind : std::uint8_t { Num, Ratio, Complex, Sym, Sum, Product, Power, Call };

// The function codes of a Call, in the pack's numbering.
enum class TreeFunc : std::uint8_t {
  Sin = 0,
  Cos = 1,
  Tan = 2,
  Asin = 3,
  Acos = 4,
  Atan = 5,
  Exp = 6,
  Expm1 = 7,
  Log = 8,
  Log1p = 9,
  Abs = 10,
  Sinh = 11,
  Cosh = 12,
  Tanh = 13,
  LambertW = 14,       // principal branch
  LambertWLower = 15,  // branch -1
};

struct ExprTree {
  NodeKind kind = NodeKind::Num;
  // Num: first. Ratio: first / second. Complex: first + i second.
  double first = 0.0;
  double second = 0.0;
  std::string name;               // Sym
  TreeFunc func = TreeFunc::Sin;  // Call
  // Sum: terms. Product: factors. Power: base, exponent. Call: arguments (evaluation uses the
  // first; a LambertW call with a branch keeps the branch node second).
  std::vector<ExprTree> children;
};

// The reader's refusals are plain texts.
template <class T>
using TreeOr = base::Expected<T, std::string>;

TreeOr<ExprTree> expr_from_json(const json::Value& node);
// The trees of the elements in order, or the first element's refusal.
TreeOr<std::vector<ExprTree>> expr_list_from_json(const json::Array& elements);

// The position of the first member with this exact key, or nothing (also for a non-object).
std::optional<std::size_t> json_key_index(const json::Value& object, std::string_view key);

}  // namespace ob::tree
