/*
 * Turns the text a request uses into a symbol name by trying rules from the strictest to the
 * loosest, and builds the short texts that show a symbol with its unit. An ambiguous match yields
 * nothing rather than a guess. The text builders get their units from the pack through kind_unit,
 * so an unknown kind shows an empty unit instead of failing.
 */
#include "core/relation_symbols.h"

#include <algorithm>

#include "text/unicode_text.h"

namespace ob::core {
namespace {

std::string replaced(std::string_view text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

// The one symbol that passes the test, or nothing (none or several).
template <class Test>
std::optional<std::string> unique_symbol(const std::vector<SymbolSpec>& symbols, Test test) {
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& symbol : symbols) {
    if (!test(symbol)) continue;
    // A second match ends the search, since picking the first would hide the ambiguity.
    if (found != nullptr) return std::nullopt;
    found = &symbol;
  }
  if (found == nullptr) return std::nullopt;
  return found->name;
}

std::optional<std::string> by_kind_and_role(const std::vector<SymbolSpec>& symbols, std::string_view text) {
  // The text must contain a slash; the caller checks this. It is split at the first one and
  // matched as written, without trimming or lower-casing. "temperature/" has an empty role and so
  // means the plain one.
  const std::size_t slash = text.find('/');
  const std::string_view kind = text.substr(0, slash);
  std::string_view role = text.substr(slash + 1);
  if (role.empty()) role = "plain";
  return unique_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == kind && s.role == role; });
}

std::optional<std::string> by_label(const std::vector<SymbolSpec>& symbols, const LabelSpec& label) {
  // The kind alone is tried only when no symbol has the label's role. If several have it, the
  // answer is nothing, not a wider search.
  const bool any_with_role = std::any_of(symbols.begin(), symbols.end(), [&](const SymbolSpec& s) {
    return s.kind == label.kind && s.role == label.role;
  });
  if (any_with_role)
    return unique_symbol(symbols,
                         [&](const SymbolSpec& s) { return s.kind == label.kind && s.role == label.role; });
  return unique_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == label.kind; });
}

}  // namespace

std::optional<std::string> resolve_relation_symbol(const std::vector<SymbolSpec>& symbols, const Pack& pack,
                                                   std::string_view text) {
  // Exact names come first and keep their case, so a symbol name wins over an equal kind or label.
  for (const SymbolSpec& symbol : symbols)
    if (symbol.name == text) return symbol.name;
  // " Kinetic_Energy " becomes the key "kinetic energy" for labels and descriptions, and
  // "kinetic_energy" for kinds.
  const std::string key = replaced(text::to_lower_full(text::trim_white_space(text)), '_', ' ');
  if (text.find('/') != std::string_view::npos) return by_kind_and_role(symbols, text);
  const std::string kind = replaced(key, ' ', '_');
  const std::size_t of_kind =
      std::count_if(symbols.begin(), symbols.end(), [&](const SymbolSpec& s) { return s.kind == kind; });
  // With several symbols of the kind the search goes on, because a label may still tell them apart
  // by role.
  if (of_kind == 1) return unique_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == kind; });
  // A label that is found settles the matter, even when it resolves to nothing.
  if (const auto label = pack.labels.find(key); label != pack.labels.end())
    return by_label(symbols, label->second);
  return unique_symbol(
      symbols, [&](const SymbolSpec& s) { return !s.desc.empty() && text::to_lower_full(s.desc) == key; });
}

const SymbolSpec* find_symbol(const RelationSpec& relation, std::string_view name) {
  for (const SymbolSpec& symbol : relation.symbols)
    if (symbol.name == name) return &symbol;
  return nullptr;
}

std::string kind_unit(const Pack& pack, std::string_view kind) {
  const KindSpec* spec = find_kind(pack, kind);
  return spec != nullptr ? spec->unit : std::string();
}

std::string symbol_label(const SymbolSpec& symbol, const Pack& pack) {
  const std::string role = symbol.role == "plain" ? std::string() : "/" + symbol.role;
  // A kind unknown to the pack leaves the unit blank, as in "v (velocity, )".
  return symbol.name + " (" + replaced(symbol.kind, '_', ' ') + role + ", " + kind_unit(pack, symbol.kind) +
         ")";
}

std::string symbol_phrase(const SymbolSpec& symbol) {
  return symbol.desc.empty() ? replaced(symbol.name, '_', ' ') : symbol.desc;
}

std::string missing_symbol_text(const SymbolSpec& symbol, const Pack& pack) {
  return symbol.name + " (" + (symbol.desc.empty() ? symbol.kind : symbol.desc) + ", " +
         kind_unit(pack, symbol.kind) + ")";
}

std::string example_text(const SymbolSpec& symbol, const Pack& pack) {
  return symbol.name + "='... " + kind_unit(pack, symbol.kind) + "'";
}

}  // namespace ob::core
