#pragma once
// The symbols of a formula relation: resolving the name a request uses for one, and the short
// texts built from a symbol for answers and messages.

#include <optional>
#include <string>
#include <string_view>

#include "core/pack.h"

namespace ob::core {

// The name of the one symbol a text means: its exact name, its kind, "kind/role", a phrase of
// the pack's labels or its description. Nothing when no rule finds exactly one.
std::optional<std::string> resolve_relation_symbol(const std::vector<SymbolSpec>& symbols, const Pack& pack,
                                                   std::string_view text);
const SymbolSpec* find_symbol(const RelationSpec& relation, std::string_view name);

// The unit text of a kind, empty when the pack has no such kind.
std::string kind_unit(const Pack& pack, std::string_view kind);
// "v (velocity, m/s)"; a role other than plain follows the kind: "T (temperature/ambient, K)".
std::string symbol_label(const SymbolSpec& symbol, const Pack& pack);
// The description, or the name with blanks for underscores.
std::string symbol_phrase(const SymbolSpec& symbol);
// "v (speed, m/s)": the description, or the kind as stored when there is none.
std::string missing_symbol_text(const SymbolSpec& symbol, const Pack& pack);
// "v='... m/s'".
std::string example_text(const SymbolSpec& symbol, const Pack& pack);

}  // namespace ob::core
