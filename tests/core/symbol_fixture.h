#pragma once
// A relation symbol for the tests that build relations by hand.

#include <string>

#include "core/pack.h"

namespace ob::core::test {

inline SymbolSpec symbol(std::string name, std::string kind, std::string role = "plain",
                         std::string desc = "", std::string sign = "any") {
  SymbolSpec spec;
  spec.name = std::move(name);
  spec.kind = std::move(kind);
  spec.role = std::move(role);
  spec.sign = std::move(sign);
  spec.desc = std::move(desc);
  return spec;
}

}  // namespace ob::core::test
