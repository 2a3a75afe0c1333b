#pragma once
// The typed value of one capability input, as the engine's input typing makes it,
// and the float-text reader that both the engine and float() use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ob::rt {

struct Edge {
  std::string from;
  std::string to;
  std::optional<double> weight;
};

using Vector = std::vector<double>;
using Matrix = std::vector<std::vector<double>>;
using EdgeList = std::vector<Edge>;

// Variants in order: number, integer, text, boolean, vector, matrix, edges.
using TypedInput = std::variant<double, std::int64_t, std::string, bool, Vector, Matrix, EdgeList>;

// What Python's float() accepts of a text: surrounding white space, one optional sign,
// "inf"/"infinity"/"nan" in any case, or decimal digits with single underscores between
// digits, an optional fraction and exponent. The correctly rounded double, or nothing.
std::optional<double> parse_float_literal(std::string_view text);

}  // namespace ob::rt
