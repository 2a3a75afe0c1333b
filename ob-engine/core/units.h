#pragma once
// Physical units: a factor to SI, an optional offset and a dimension of eight
// fractional exponents (mass, length, time, current, temperature, amount,
// luminous intensity, angle). Failures carry no text: callers word their own refusal.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ob::core {

// One exponent: a fraction of two signed 64-bit integers, lowest terms, positive denominator.
struct DimExponent {
  std::int64_t num = 0;
  std::int64_t den = 1;
  bool operator==(const DimExponent&) const = default;
};

inline constexpr int kDimensionCount = 8;
using Dimension = std::array<DimExponent, kDimensionCount>;

struct Unit {
  Dimension dims{};
  double scale = 1.0;
  double offset = 0.0;  // non-zero only for the Celsius names
};

struct UnitDef {
  std::string_view symbol;
  double scale;
  std::array<std::int8_t, kDimensionCount> exponents;
  bool prefixable;
};

std::optional<UnitDef> lookup_unit(std::string_view symbol);
std::optional<Unit> resolve_unit_symbol(std::string_view symbol);
std::optional<Unit> unit_product(const Unit& a, const Unit& b);
std::optional<Unit> unit_quotient(const Unit& a, const Unit& b);
std::optional<Unit> unit_power(const Unit& unit, DimExponent p);
std::optional<DimExponent> parse_rational(std::string_view text);
// Every exponent multiplied by p; nothing when the 64-bit arithmetic would overflow.
std::optional<Dimension> scale_dims(const Dimension& dims, DimExponent p);

}  // namespace ob::core
