/*
 * Builds the template of a documented question by finding which number or list in its text carries
 * each documented input. The question is tokenized and trimmed, number and list tokens are paired
 * with the inputs whose values they can express, ambiguous pairs are dropped, and the form's
 * checks, when given as an array, must confirm the pairs that remain. An input left without a
 * place is bound to its documented value instead. FormReading carries the shared data through
 * these steps, and the template lists the inputs in the documented order.
 */
#include "forms/form_template.h"

#include <charconv>
#include <cmath>
#include <set>
#include <unordered_map>

#include "base/decimal_number.h"
#include "core/meaning_unit.h"
#include "core/request_inputs.h"
#include "core/unit_text.h"
#include "forms/form_matching.h"
#include "forms/form_values.h"
#include "forms/input_json.h"
#include "forms/question_values.h"
#include "text/unicode_text.h"

namespace ob::forms {
namespace {

using words::Token;
using words::TokenKind;

constexpr double kLocateTolerance = 1e-9;
// Checks past the first 32 are not looked at, so they neither confirm nor refute a slot.
constexpr std::size_t kMaxChecks = 32;

// One possible reading: the token at `position` writes the input `name` in the way `form`
// describes. `entry` is set when the input is a single entry of a list token; without it the
// candidate claims the whole token.
struct Candidate {
  std::string name;
  std::size_t position;
  std::optional<std::size_t> entry;
  SlotForm form;
};

using NameSet = std::set<std::string>;

// The documented question's tokens and everything the candidates' rules read.
struct FormReading {
  // The pack and the documented inputs are borrowed, so both must outlive the reading.
  const core::Pack& pack;
  // Null when no relation of the pack has the form's key. This decides how input values are read:
  // as objects with an "si" number for a relation, as plain JSON values otherwise.
  const core::RelationSpec* relation;
  std::vector<Token> tokens;
  const json::Value& inputs;
  std::string key;
  const core::ProcedureSpec* procedure;
};

// The unit the named input's meaning names, for a plain slot of a number written without one.
std::optional<core::Unit> page_unit(const FormReading& r, const std::string& name) {
  if (r.procedure == nullptr) return std::nullopt;
  const core::InputSpec* input = core::find_input(*r.procedure, name);
  return input == nullptr ? std::nullopt : core::meaning_unit(input->meaning);
}

// `flag` sets the one property that belongs to the kind: integer for Plain and ListEntry, negated
// for Quantity, bracketed for ListText. The other kinds ignore it.
SlotForm slot_form(SlotForm::Kind kind, bool flag = false) {
  SlotForm form;
  form.kind = kind;
  form.integer = flag && (kind == SlotForm::Kind::Plain || kind == SlotForm::Kind::ListEntry);
  form.negated = flag && kind == SlotForm::Kind::Quantity;
  form.bracketed = flag && kind == SlotForm::Kind::ListText;
  return form;
}

// `negated` travels as slot_form's flag, so it takes effect for Quantity and is ignored for
// WithUnit.
SlotForm unit_form(SlotForm::Kind kind, std::string unit, bool negated = false) {
  SlotForm form = slot_form(kind, negated);
  form.unit = std::move(unit);
  return form;
}

bool close(double a, double b) {
  return numbers_close(a, b, kLocateTolerance);
}

// Used for the documented question and for the checks' questions alike, so that their tokens can
// be compared index by index.
std::vector<Token> trimmed_tokens(const std::string& question) {
  std::vector<Token> tokens = words::tokenize_text(question);
  const auto [start, end] = trim_question_tokens(tokens);
  return {tokens.begin() + static_cast<std::ptrdiff_t>(start),
          tokens.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The second attempt admits integers above the signed 64-bit range. from_chars stops at the first
// character that is no digit, so without the test on `end` a text like "3.5" would pass as 3.
bool integer_text(const std::string& text) {
  std::uint64_t u = 0;
  if (json::Value::number(text).to_int64()) return true;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), u);
  return error == std::errc() && end == text.data() + text.size();
}

const core::SymbolSpec* relation_symbol(const core::RelationSpec& relation, std::string_view name) {
  for (const core::SymbolSpec& symbol : relation.symbols)
    if (symbol.name == name) return &symbol;
  return nullptr;
}

bool is_dimensionless(const core::Dimension& dim) {
  return dim == core::Dimension{};
}

// Nothing for a value that is no JSON number, cannot be read as a decimal or is not finite, so the
// comparisons that follow work on finite documented values.
std::optional<double> finite_number(const json::Value& v) {
  if (!v.is_number()) return std::nullopt;
  const std::optional<double> x = base::read_decimal(v.number_text());
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

std::optional<double> si_of(const json::Value& v) {
  const json::Value* si = v.find("si");
  return si == nullptr ? std::nullopt : finite_number(*si);
}

// Compares the number in SI. The unit after it counts only when its dimension is that of the
// symbol's kind. For a dimensionless kind the bare number is compared when no such unit follows;
// for other kinds there is then no slot.
std::optional<SlotForm> relation_slot(const FormReading& r, std::size_t p, const std::string& name,
                                      const json::Value& v) {
  const core::SymbolSpec* symbol = relation_symbol(*r.relation, name);
  const core::KindSpec* kind = symbol == nullptr ? nullptr : core::find_kind(r.pack, symbol->kind);
  const std::optional<double> si = si_of(v);
  if (kind == nullptr || !si) return std::nullopt;
  const double x = r.tokens[p].value;
  const std::optional<UnitReading> u = read_unit_after(r.tokens, p);
  double y = x;
  std::string unit;
  if (u && u->parsed.dims == kind->dim) {
    y = core::quantity_to_si(x, u->parsed, kind->difference);
    unit = u->unit;
  } else if (!is_dimensionless(kind->dim)) {
    return std::nullopt;
  }
  if (close(y, *si)) return unit_form(SlotForm::Kind::Quantity, unit);
  // Tried second, so zero, which equals its own negative, is not marked as negated. A written 5
  // for a documented -5 ends here.
  if (close(-y, *si)) return unit_form(SlotForm::Kind::Quantity, unit, true);
  return std::nullopt;
}

// The first reading that gives the documented number wins, the barest first: 5 for a documented 5
// is Plain, "5 %" for 0.05 is Percent, and 2 before a unit of scale 1000 and offset 0 is WithUnit
// for 2000.
std::optional<SlotForm> number_slot(const FormReading& r, std::size_t p, const json::Value& v) {
  const double x = r.tokens[p].value;
  if (const std::optional<double> documented = finite_number(v)) {
    if (close(x, *documented)) return slot_form(SlotForm::Kind::Plain, integer_text(v.number_text()));
    if (p + 1 < r.tokens.size() && r.tokens[p + 1].text == "%" && close(x / 100, *documented))
      return slot_form(SlotForm::Kind::Percent);
    const std::optional<UnitReading> u = read_unit_after(r.tokens, p);
    if (u && close(x * u->parsed.scale + u->parsed.offset, *documented))
      return unit_form(SlotForm::Kind::WithUnit, u->unit);
    return std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  // A documented text such as "5 kg" fits when it starts with the same number and the rest equals
  // the unit after the token in the question. Units are compared as text, so another spelling of
  // the same unit gives no slot.
  const std::vector<Token> written = words::tokenize_text(v.as_string());
  if (written.empty() || written[0].kind != TokenKind::Number || !close(written[0].value, x))
    return std::nullopt;
  std::string_view rest = text::trim_white_space(v.as_string());
  if (rest.starts_with(written[0].text)) rest.remove_prefix(written[0].text.size());
  rest = text::trim_white_space(rest);
  const std::optional<UnitReading> u = read_unit_after(r.tokens, p);
  if (rest.empty() || !u || u->unit != rest) return std::nullopt;
  return unit_form(SlotForm::Kind::Quantity, std::string(rest));
}

void add_group_candidates(const FormReading& r, std::size_t p, const std::string& name, const json::Value& v,
                          std::vector<Candidate>& out) {
  const std::optional<json::Value> written = read_value_literal(r.tokens[p].text);
  if (!written) return;
  if (v.is_array()) {
    if (literals_close(*written, v)) out.push_back({name, p, std::nullopt, slot_form(SlotForm::Kind::List)});
  } else if (v.is_string()) {
    const std::string s(text::trim_white_space(v.as_string()));
    const bool bracketed = s.starts_with("[");
    // A list may be documented as bare text, "1, 2". Brackets are added for reading only, and the
    // slot keeps in `bracketed` whether the text had its own.
    const std::optional<json::Value> documented = read_value_literal(bracketed ? s : "[" + s + "]");
    if (documented && literals_close(*written, *documented))
      out.push_back({name, p, std::nullopt, slot_form(SlotForm::Kind::ListText, bracketed)});
  } else if (const std::optional<double> documented = finite_number(v)) {
    // A single number may be one entry of a written list. Each equal entry gives a candidate, so a
    // documented 3 in [3, 3] gives two under one name and accepted() keeps neither.
    for (std::size_t i = 0; i < written->items().size(); ++i) {
      const json::Value& entry = written->items()[i];
      const std::optional<double> y = finite_number(entry);
      if (y && close(*y, *documented)) {
        SlotForm form = slot_form(SlotForm::Kind::ListEntry, integer_text(v.number_text()));
        form.index = i;
        out.push_back({name, p, i, form});
      }
    }
  }
}

std::vector<Candidate> candidates(const FormReading& r) {
  std::vector<Candidate> out;
  for (std::size_t p = 0; p < r.tokens.size(); ++p) {
    // A number after "^" is an exponent, not a place where an input's value is written, even if it
    // happens to equal one.
    if (p > 0 && r.tokens[p - 1].text == "^") continue;
    const TokenKind kind = r.tokens[p].kind;
    if (kind != TokenKind::Number && kind != TokenKind::Group) continue;
    // Each token is tried against every input without stopping at a match, since accepted() can
    // see an ambiguity only if all competing pairs are listed.
    for (const auto& [name, v] : r.inputs.members()) {
      if (kind == TokenKind::Group) {
        if (r.relation == nullptr) add_group_candidates(r, p, name, v, out);
        continue;
      }
      // A relation's form yields Quantity slots only, so the page unit on the next line concerns
      // forms without a relation.
      std::optional<SlotForm> form = r.relation ? relation_slot(r, p, name, v) : number_slot(r, p, v);
      if (form && form->kind == SlotForm::Kind::Plain) form->page_unit = page_unit(r, name);
      if (form) out.push_back({name, p, std::nullopt, *form});
    }
  }
  return out;
}

// Compares the spelling, not the value, and skips exponents as candidates() does. A number written
// twice leaves open which place a question would change, so accepted() rejects it.
bool written_elsewhere(const std::vector<Token>& tokens, std::size_t p) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i == p || (i > 0 && tokens[i - 1].text == "^")) continue;
    if (tokens[i].kind == tokens[p].kind && tokens[i].lower == tokens[p].lower) return true;
  }
  return false;
}

// Drops every party to a clash instead of choosing one. With a = 2 and b = 2, a single 2 in the
// question becomes a slot for neither.
std::unordered_map<std::string, Candidate> accepted(const FormReading& r, const std::vector<Candidate>& all) {
  std::unordered_map<std::string, Candidate> out;
  for (std::size_t c = 0; c < all.size(); ++c) {
    bool clash = false;
    for (std::size_t o = 0; o < all.size() && !clash; ++o) {
      if (o == c) continue;
      // Entries of one list share a token without clashing, as a = 1 and b = 2 do in [1, 2]. A
      // candidate for the whole token clashes with any other there.
      const bool same_place = all[o].position == all[c].position &&
                              (all[o].entry == all[c].entry || !all[o].entry || !all[c].entry);
      clash = same_place || all[o].name == all[c].name;
    }
    if (!clash && !written_elsewhere(r.tokens, all[c].position)) out.emplace(all[c].name, all[c]);
  }
  return out;
}

// An input present on one side only counts as changed, so a check that adds or omits an input
// cannot pass as changing just the located ones.
NameSet changed_input_names(const json::Value& form_inputs, const json::Value& check_inputs, bool relation) {
  NameSet changed;
  for (const auto& [name, v] : form_inputs.members()) {
    const json::Value* w = check_inputs.find(name);
    if (w == nullptr || !values_match(v, *w, relation)) changed.insert(name);
  }
  for (const auto& [name, w] : check_inputs.members())
    if (form_inputs.find(name) == nullptr) changed.insert(name);
  return changed;
}

// Gives a value read from a check the shape of the documented ones, so that values_match can
// compare them: an object with "si" for a relation, the plain JSON value otherwise. A relation's
// value must be text that starts with a number.
std::optional<json::Value> compared_value(const FormReading& r, const std::string& name,
                                          const core::InputValue& w) {
  if (r.relation == nullptr) return input_value_to_json(w);
  const core::SymbolSpec* symbol = relation_symbol(*r.relation, name);
  const core::KindSpec* kind = symbol == nullptr ? nullptr : core::find_kind(r.pack, symbol->kind);
  if (kind == nullptr || w.kind() != core::InputValue::Kind::Text) return std::nullopt;
  const std::vector<Token> written = words::tokenize_text(w.as_text());
  if (written.empty() || written[0].kind != TokenKind::Number) return std::nullopt;
  double y = written[0].value;
  if (const std::optional<UnitReading> u = read_unit_after(written, 0))
    y = core::quantity_to_si(y, u->parsed, kind->difference);
  return json::Value::object({{"si", json_number(y)}});
}

bool check_confirms_slots(const FormReading& r, const std::vector<const Candidate*>& slots,
                          const NameSet& changed, const std::vector<Token>& check_tokens,
                          const json::Value& check_inputs) {
  for (const Candidate* slot : slots) {
    if (!changed.contains(slot->name)) return false;
    // The template is made from the check's own tokens with this single slot, so the match serves
    // to read the value at the slot's place. That value must then agree with the one the check
    // documents.
    FormTemplate one{check_tokens,
                     std::vector<bool>(check_tokens.size(), false),
                     "SOLVED",
                     r.key,
                     {FormInput{slot->name, Located{slot->position, slot->form}}},
                     std::nullopt};
    const std::optional<core::RequestInputs> read = match_form_template(one, check_tokens);
    if (!read || read->empty()) return false;
    const std::optional<json::Value> value = compared_value(r, slot->name, read->front().second);
    const json::Value* documented = check_inputs.find(slot->name);
    if (!value || documented == nullptr || !values_match(*value, *documented, r.relation != nullptr))
      return false;
  }
  return true;
}

// The names whose slots the checks confirm and no check refutes.
NameSet confirmed_names(const FormReading& r, const std::unordered_map<std::string, Candidate>& slots,
                        const json::Value& checks) {
  NameSet confirmed;
  NameSet refuted;
  const std::size_t count = std::min(checks.items().size(), kMaxChecks);
  for (std::size_t k = 0; k < count; ++k) {
    const json::Value& check = checks.items()[k];
    const json::Value* q = check.find("q");
    const json::Value* inputs = check.find("inputs");
    if (q == nullptr || !q->is_string() || inputs == nullptr || !inputs->is_object()) continue;
    const std::vector<Token> check_tokens = trimmed_tokens(q->as_string());
    // Positions are compared one to one, so a check with another number of tokens says nothing
    // about the slots.
    if (check_tokens.size() != r.tokens.size()) continue;
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < r.tokens.size(); ++i)
      if (r.tokens[i].text != check_tokens[i].text) differing.push_back(i);
    // With exactly one differing token, a change in the inputs can be traced to one place; other
    // checks are passed over without refuting anything.
    if (differing.size() != 1) continue;
    std::vector<const Candidate*> at;
    // Several slots share a position only when they are entries of one list token.
    for (const auto& [name, slot] : slots)
      if (slot.position == differing[0]) at.push_back(&slot);
    if (at.empty()) continue;
    const NameSet changed = changed_input_names(r.inputs, *inputs, r.relation != nullptr);
    // Equal counts, together with the membership test in check_confirms_slots, mean that the
    // changed inputs are exactly those at this token. If [1, 2] becomes [3, 2] with slots on both
    // entries, only one input changes and both slots are refuted.
    const bool holds =
        at.size() == changed.size() && check_confirms_slots(r, at, changed, check_tokens, *inputs);
    for (const Candidate* slot : at) (holds ? confirmed : refuted).insert(slot->name);
  }
  // One refutation outweighs any number of confirmations, whatever the order of the checks.
  std::erase_if(confirmed, [&](const std::string& name) { return refuted.contains(name); });
  return confirmed;
}

void mark_unit(FormTemplate& form, const Located& located) {
  if (located.form.kind != SlotForm::Kind::Quantity && located.form.kind != SlotForm::Kind::WithUnit) return;
  // A Quantity without a unit has nothing to mark, even if a unit of another dimension could be
  // read after it.
  if (located.form.unit.empty()) return;
  const std::optional<UnitReading> u = read_unit_after(form.tokens, located.position);
  if (!u) return;
  // `span` counts the tokens after the value: position 4 with span 3 marks tokens 5 to 7.
  for (std::size_t i = located.position + 1; i <= located.position + u->span && i < form.tokens.size(); ++i)
    form.unit_marks[i] = true;
}

std::optional<FormTemplate> solved_template(FormReading& r, FormTemplate form, const json::Value& document) {
  std::unordered_map<std::string, Candidate> slots = accepted(r, candidates(r));
  const json::Value* checks = document.find("checks");
  // An array of checks, even an empty one, makes confirmation compulsory: a slot that no check
  // touches is dropped. Without the array the accepted slots stand as they are.
  if (checks != nullptr && checks->is_array()) {
    const NameSet confirmed = confirmed_names(r, slots, *checks);
    std::erase_if(slots, [&](const auto& slot) { return !confirmed.contains(slot.first); });
  }
  for (const auto& [name, v] : r.inputs.members()) {
    if (const auto slot = slots.find(name); slot != slots.end()) {
      const Located located{slot->second.position, slot->second.form};
      mark_unit(form, located);
      form.inputs.push_back(FormInput{name, located});
    } else if (r.relation != nullptr) {
      // A relation's fixed value is reduced to its SI number. If that number is missing the whole
      // template is given up, since the input could be neither located nor fixed.
      const std::optional<double> si = si_of(v);
      if (!si) return std::nullopt;
      form.inputs.push_back(FormInput{name, json_number(*si)});
    } else {
      form.inputs.push_back(FormInput{name, v});
    }
  }
  return form;
}

// A missing member and one that is no string both read as empty, which the caller takes as not
// "SOLVED" for the outcome and as a failure for the key.
std::string text_member(const json::Value& form, std::string_view name) {
  const json::Value* v = form.find(name);
  return v != nullptr && v->is_string() ? v->as_string() : std::string();
}

}  // namespace

std::optional<FormTemplate> read_form_template(const core::Pack& pack, const json::Value& form) {
  const json::Value* q = form.find("q");
  if (q == nullptr || !q->is_string()) return std::nullopt;
  FormTemplate result;
  result.tokens = trimmed_tokens(q->as_string());
  result.unit_marks.assign(result.tokens.size(), false);
  result.outcome = text_member(form, "outcome");
  // Any other outcome needs no key or inputs; the template then holds just the tokens, clear unit
  // marks and the outcome.
  if (result.outcome != "SOLVED") return result;
  const std::string key = text_member(form, "key");
  const json::Value* inputs = form.find("inputs");
  if (key.empty() || inputs == nullptr || !inputs->is_object()) return std::nullopt;
  result.key = key;
  if (const json::Value* target = form.find("target"); target != nullptr && target->is_string())
    result.target = target->as_string();
  const core::RelationSpec* relation = nullptr;
  for (const core::RelationSpec& r : pack.relations)
    if (r.key == key) {
      relation = &r;
      break;
    }
  // The reading takes its own copy of the tokens, so it stays intact when `result` is moved from
  // in the call below.
  FormReading reading{pack,    relation, result.tokens,
                      *inputs, key,      core::find_procedure(pack.procedures, key)};
  return solved_template(reading, std::move(result), form);
}

}  // namespace ob::forms
