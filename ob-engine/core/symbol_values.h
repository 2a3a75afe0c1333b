#pragma once
// Symbol name to value in SI units: the inputs a capability run read as numbers.

#include <string>
#include <unordered_map>

namespace ob::core {

using SymbolValues = std::unordered_map<std::string, double>;

}  // namespace ob::core
