/*
 * Builds the editable form of a capability by joining two sources: the pack's record says which
 * inputs exist, and the model document's worked example supplies their starting values. A relation
 * and a procedure take separate paths, which share `field` for the prefilling. Only a relation
 * form gets a target. Relations are searched first, so a key naming both kinds would give the
 * relation's form.
 */
#include "bridge/capability_form.h"

#include <algorithm>

#include "bridge/model_table.h"
#include "core/pack.h"
#include "framework/model_record.h"

namespace ob::desktop {
namespace {

struct Prefill {
  std::string value;
  std::string unit;
};

// The worked example's value and unit for an input; the unit falls back to the kind's unit.
Prefill prefill(const CapData* cap, const std::string& symbol, const std::string& unit_of_kind) {
  // Without a worked example, or without an entry for this symbol, the value stays empty but the
  // unit is still the kind's.
  Prefill start{std::string(), unit_of_kind};
  if (cap == nullptr) return start;
  auto entry = cap->example.find(symbol);
  if (entry == cap->example.end()) return start;
  start.value = entry->second.value;
  if (!entry->second.unit.empty()) start.unit = entry->second.unit;
  return start;
}

InputField field(std::string symbol, std::string meaning, std::string unit_of_kind, const CapData* cap) {
  InputField made;
  // Has to run before the moves below, which empty `symbol` and `unit_of_kind`.
  Prefill start = prefill(cap, symbol, unit_of_kind);
  made.symbol = std::move(symbol);
  made.meaning = std::move(meaning);
  made.kind_unit = std::move(unit_of_kind);
  // The editable pair is copied and the example pair then takes the originals; moving first would
  // leave the editor blank.
  made.value = start.value;
  made.unit = start.unit;
  made.example_value = std::move(start.value);
  made.example_unit = std::move(start.unit);
  return made;
}

// Makes a kind's name readable as a meaning: "flow_rate" becomes "flow rate".
std::string words_of(std::string name) {
  std::ranges::replace(name, '_', ' ');
  return name;
}

CapabilityForm relation_form(const core::Pack& pack, const core::RelationSpec& relation, const CapData* cap) {
  CapabilityForm form{relation.key, {}, std::nullopt, std::nullopt, kOwnModelId, true};
  bool target_is_symbol = false;
  for (const core::SymbolSpec& symbol : relation.symbols) {
    std::string meaning = symbol.desc.empty() ? words_of(symbol.kind) : symbol.desc;
    InputField made = field(symbol.name, std::move(meaning), kind_unit(pack, symbol.kind), cap);
    made.type = "number";
    // A symbol with a default value may be left blank.
    made.required = !symbol.default_value.has_value();
    form.fields.push_back(std::move(made));
    // The document's target counts only when it names one of this relation's symbols. That also
    // guards the dereference of `cap->target` after the loop, since the flag can be true only when
    // `cap` and its target exist.
    target_is_symbol = target_is_symbol || (cap != nullptr && cap->target == symbol.name);
  }
  // The relation's left-hand side is the quantity it is written to find.
  form.target = target_is_symbol ? *cap->target : relation.lhs;
  form.example_target = form.target;
  return form;
}

CapabilityForm procedure_form(const core::Pack& pack, const core::ProcedureSpec& procedure,
                              const CapData* cap) {
  // The target stays absent, so `write_request` skips no field as the unknown and sends a null
  // target.
  CapabilityForm form{procedure.key, {}, std::nullopt, std::nullopt, kOwnModelId, false};
  for (const core::InputSpec& input : procedure.inputs) {
    InputField made = field(input.symbol, input.meaning, kind_unit(pack, input.kind), cap);
    made.type = input.type.empty() ? "number" : input.type;
    made.choices = input.choices;
    made.required = input.required;
    form.fields.push_back(std::move(made));
  }
  return form;
}

}  // namespace

std::string kind_unit(const core::Pack& pack, std::string_view kind) {
  const core::KindSpec* found = core::find_kind(pack, kind);
  return found != nullptr ? found->unit : std::string();
}

std::optional<CapabilityForm> build_capability_form(const core::Pack& pack, const CapData* cap,
                                                    std::string_view key) {
  for (const core::RelationSpec& relation : pack.relations) {
    if (relation.key == key) return relation_form(pack, relation, cap);
  }
  if (const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, key)) {
    return procedure_form(pack, *procedure, cap);
  }
  return std::nullopt;
}

std::optional<CapabilityForm> capability_form(std::string_view key) {
  const core::Pack& pack = control::model();
  // A null capability from the document is accepted: the form then has its fields without example
  // values.
  return build_capability_form(pack, model_document(0).find_cap(key), key);
}

}  // namespace ob::desktop
