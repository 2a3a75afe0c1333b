#pragma once
// Plain-words explanations of why a relation has no single admissible value: the quantity in
// the user's terms, its values with their unit, and the range it must lie in.

#include <string>
#include <unordered_map>

#include "core/pack.h"
#include "core/relation_solver.h"

namespace ob::core {

// Symbol name to the text shown for its value ("3 m/s", "default: ...").
using InputTexts = std::unordered_map<std::string, std::string>;

// Empty when the failure names no symbol of the relation, or carries no value it needs.
std::string explain_domain_failure(const DomainFailure& failure, const RelationSpec& relation,
                                   const Pack& pack, const InputTexts& input_texts);

}  // namespace ob::core
