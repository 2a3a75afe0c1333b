#pragma once
// The typed value of one capability input, as the engine's input typing makes it.

#include <cstdint>
#include <optional>
#include <string>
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

}  // namespace ob::rt
