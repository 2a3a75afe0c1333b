/*
 * Compares a question's tokens with a form template and, when they agree, reads the template's
 * inputs out of the question. First each template token is paired with a question token, then
 * every pair is checked, and only then are values built. The pairing is carried through all the
 * steps, because units that the question adds shift the later tokens. One disagreement or one
 * unreadable value gives nothing for the whole template, so the caller does not get a partly
 * filled request.
 */
#include "forms/form_matching.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/decimal_number.h"
#include "core/meaning_unit.h"
#include "core/request_guard.h"
#include "core/unit_text.h"
#include "forms/form_values.h"
#include "forms/question_values.h"
#include "text/unicode_text.h"

namespace ob::forms {
namespace {

using words::Token;
using words::TokenKind;

// Integers above this are not read exactly from a double.
constexpr double kMaxExactInteger = 9e15;

// Several inputs may read the same token, such as two entries of one list. An empty result marks
// the token as fixed wording. The pointers look into the form, which must outlive them.
std::vector<const Located*> located_at(const FormTemplate& form, std::size_t position) {
  std::vector<const Located*> found;
  for (const FormInput& input : form.inputs)
    if (const Located* located = std::get_if<Located>(&input.binding);
        located && located->position == position)
      found.push_back(located);
  return found;
}

// Entries that a slot reads may differ from the template, and the others must be equal. With a
// slot on index 1 of "[1, 5]", the question's "[1, 7]" agrees and "[2, 7]" does not.
bool list_entries_agree(const Token& t, const Token& q, const std::vector<const Located*>& slots) {
  const std::optional<json::Value> a = read_value_literal(t.text);
  const std::optional<json::Value> b = read_question_list(q.text);
  if (!a || !b || a->items().size() != b->items().size()) return false;
  for (std::size_t i = 0; i < a->items().size(); ++i) {
    if (!b->items()[i].is_number()) return false;
    bool named = false;
    for (const Located* slot : slots)
      named = named || (slot->form.kind == SlotForm::Kind::ListEntry && slot->form.index == i);
    if (!named && !literals_equal(a->items()[i], b->items()[i])) return false;
  }
  return true;
}

// The same list: written alike but for blanks, or as the question writes lists, with the same
// numbers ("[0 1; 0 0]" for "[[0, 1], [0, 0]]", "[1 0]" for "[1, 0]").
bool same_list(const Token& t, const Token& q) {
  if (remove_white_space(t.lower) == remove_white_space(q.lower)) return true;
  const std::optional<json::Value> a = read_value_literal(t.text);
  const std::optional<json::Value> b = read_question_list(q.text);
  return a && b && literals_equal(*a, *b);
}

bool fixed_words_agree(const Token& t, const Token& q, bool unit_mark) {
  // Case matters for symbols and units, where "mW" and "MW" are different things; ordinary words
  // agree in any case.
  const bool exact = unit_mark || looks_like_symbol(t) || looks_like_symbol(q);
  const bool same = exact ? t.text == q.text : (t.kind == q.kind && t.lower == q.lower);
  if (same) return true;
  return t.kind == TokenKind::Group && q.kind == TokenKind::Group && same_list(t, q);
}

// A token without slots has to say the same as the template's. One with slots only needs the same
// kind, since its value is what the question is free to change. The form must hold a unit mark for
// each token.
bool position_agrees(const FormTemplate& form, const Token& q, std::size_t i) {
  const std::vector<const Located*> slots = located_at(form, i);
  const Token& t = form.tokens[i];
  if (slots.empty()) return fixed_words_agree(t, q, form.unit_marks[i]);
  if (t.kind != q.kind) return false;
  // One slot on a list entry is enough to have the whole list checked, and all the slots are
  // passed so that each one's entry is left free.
  for (const Located* slot : slots)
    if (slot->form.kind == SlotForm::Kind::ListEntry) return list_entries_agree(t, q, slots);
  return true;
}

// The whole-number rule holds only when `integer` is set; otherwise any finite number passes as a
// floating value.
std::optional<core::InputValue> whole_number(double x, bool integer) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!integer) return core::InputValue::floating(x);
  // 2.0 becomes the integer 2 and 2.5 gives nothing. The limit also keeps the cast to 64 bits in
  // range.
  if (x != std::trunc(x) || std::abs(x) > kMaxExactInteger) return std::nullopt;
  return core::InputValue::integer(static_cast<std::int64_t>(x));
}

std::string quantity_text(std::string number, const SlotForm& form) {
  // Turns the sign of the written number round: "+3" becomes "-3", and "-3" becomes "--3", which
  // the loop below reduces to "3".
  if (form.negated) {
    const std::size_t signs = number.find_first_not_of('+');
    number = "-" + number.substr(signs == std::string::npos ? number.size() : signs);
  }
  // Two minus signs cancel, so "---2" ends as "-2". Each pass removes two characters, so the loop
  // ends.
  for (std::size_t at = number.find("--"); at != std::string::npos; at = number.find("--"))
    number.erase(at, 2);
  return form.unit.empty() ? number : number + " " + form.unit;
}

std::optional<core::InputValue> list_entry(const Token& q, const SlotForm& form) {
  const std::optional<json::Value> literal = read_question_list(q.text);
  // The index comes from the template, and the question's list may be shorter or hold something
  // other than a number there.
  if (!literal || form.index >= literal->items().size() || !literal->items()[form.index].is_number())
    return std::nullopt;
  const std::string& written = literal->items()[form.index].number_text();
  const std::optional<double> y = base::read_decimal(written);
  if (!y) return std::nullopt;
  // The rule for numbers outside the double range, applied to a single entry: it is passed on as
  // it is written.
  if (core::range_refusal("", core::InputValue::text(written), *y)) return core::InputValue::text(written);
  return whole_number(*y, form.integer);
}

// Both tokens hold literals of the same depth: the question's literal.
std::optional<json::Value> same_depth_literal(const Token& t, const Token& q) {
  // Only the nesting has to agree, not the lengths: a list of two may stand for a list of five,
  // but a matrix may not stand for a list.
  const std::optional<json::Value> a = read_value_literal(t.text);
  std::optional<json::Value> b = read_question_list(q.text);
  if (!a || !b || literal_depth(*a) != literal_depth(*b)) return std::nullopt;
  return b;
}

// Takes off the first and the last character, whatever they are, once the blanks around them are
// gone. The trimmed text must have at least two characters, or the length would wrap.
std::string inner_text(const std::string& text) {
  const std::string_view trimmed = text::trim_white_space(text);
  return std::string(trimmed.substr(1, trimmed.size() - 2));
}

// A number no double holds as written ("1e-400", "1e309") stays its text, which the solve entry
// refuses by name as it refuses the same text typed into the page.
bool out_of_double_range(const Token& q) {
  return q.kind == TokenKind::Number && core::range_refusal("", core::InputValue::text(q.text), q.value);
}

std::optional<core::InputValue> located_value(const Token& t, const Token& q, const SlotForm& form) {
  // Comes before the switch so that no case computes with a value the double could not hold. A
  // quantity is left out because it passes its number on as text anyway.
  if (out_of_double_range(q) && form.kind != SlotForm::Kind::Quantity) return core::InputValue::text(q.text);
  switch (form.kind) {
    case SlotForm::Kind::Plain: return whole_number(q.value, form.integer);
    // The percentage becomes a fraction: 5 is passed on as 0.05.
    case SlotForm::Kind::Percent: return core::InputValue::floating(q.value / 100);
    case SlotForm::Kind::Quantity: return core::InputValue::text(quantity_text(q.text, form));
    case SlotForm::Kind::WithUnit: {
      const std::optional<core::Unit> unit = core::parse_unit(form.unit);
      if (!unit) return std::nullopt;
      // The scale is applied before the offset: with scale 0.001 and offset 0, the number 5
      // becomes 0.005.
      return core::InputValue::floating(q.value * unit->scale + unit->offset);
    }
    case SlotForm::Kind::ListEntry: return list_entry(q, form);
    case SlotForm::Kind::List: {
      if (t.kind != TokenKind::Group) return std::nullopt;
      std::optional<json::Value> literal = same_depth_literal(t, q);
      if (!literal) return std::nullopt;
      // The items are moved out of the local literal, which is not used again.
      return core::InputValue::array(std::move(literal->items()));
    }
    case SlotForm::Kind::ListText: {
      if (!same_depth_literal(t, q)) return std::nullopt;
      // The template decides about the brackets, while the text between them stays as the question
      // writes it: "[1 0]" is passed on as "[1 0]" or as "1 0".
      const std::string inner = inner_text(q.text);
      return core::InputValue::text(form.bracketed ? "[" + inner + "]" : inner);
    }
  }
  return std::nullopt;
}

// How many tokens after the question's number at `j` spell the unit that the page names for the
// plain value the template holds at `i` ("theta = 2 s" against "theta = 2"); 0 when none.
std::size_t page_unit_span(const FormTemplate& form, std::size_t i, std::span<const Token> tokens,
                           std::size_t j) {
  if (tokens[j].kind != TokenKind::Number) return 0;
  for (const Located* slot : located_at(form, i)) {
    if (slot->form.kind != SlotForm::Kind::Plain || !slot->form.page_unit) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens, j);
    // The number is used later without conversion, so only the page's own unit may be passed over.
    // With any other unit the result is 0, and its tokens stay to be compared with the template's.
    if (unit && core::same_unit(unit->parsed, *slot->form.page_unit)) return unit->span;
  }
  return 0;
}

// Where each of the template's tokens stands in the question: the same place, moved on past
// the units the question writes after plain values; nothing when the counts do not agree.
std::optional<std::vector<std::size_t>> question_positions(const FormTemplate& form,
                                                           std::span<const Token> tokens) {
  std::vector<std::size_t> positions;
  std::size_t j = 0;
  for (std::size_t i = 0; i < form.tokens.size(); ++i, ++j) {
    if (j >= tokens.size()) return std::nullopt;
    positions.push_back(j);
    // Moves past the unit so that the next template token meets the token after it. For "theta = 2
    // , x" against "theta = 2 s , x" the positions are 0, 1, 2, 4, 5.
    j += page_unit_span(form, i, tokens, j);
  }
  // Tokens left over at the end of the question mean that it says more than the template.
  if (j != tokens.size()) return std::nullopt;
  return positions;
}

}  // namespace

// Follows only the first item of each level: 2 has depth 0, "[1, 2]" depth 1 and "[[1, 0], [0,
// 1]]" depth 2.
std::size_t literal_depth(const json::Value& literal) {
  std::size_t depth = 0;
  for (const json::Value* v = &literal; v->is_array(); v = &v->items().front()) {
    ++depth;
    // An empty list counts as one level, and leaving here keeps the loop from asking it for a
    // first item.
    if (v->items().empty()) break;
  }
  return depth;
}

std::optional<core::RequestInputs> match_form_template(const FormTemplate& form,
                                                       std::span<const Token> tokens) {
  const std::optional<std::vector<std::size_t>> at = question_positions(form, tokens);
  if (!at) return std::nullopt;
  // The whole wording is checked before any value is read, so the steps below may rely on each
  // token having the expected kind.
  for (std::size_t i = 0; i < form.tokens.size(); ++i)
    if (!position_agrees(form, tokens[(*at)[i]], i)) return std::nullopt;
  core::RequestInputs values;
  for (const FormInput& input : form.inputs) {
    // A fixed value belongs to the template and goes in whatever numbers the question holds. The
    // results keep the order of the form's inputs.
    if (const json::Value* fixed = std::get_if<json::Value>(&input.binding)) {
      values.emplace_back(input.name, core::json_to_input_value(*fixed));
      continue;
    }
    const Located& located = std::get<Located>(input.binding);
    std::optional<core::InputValue> value =
        located_value(form.tokens[located.position], tokens[(*at)[located.position]], located.form);
    if (!value) return std::nullopt;
    values.emplace_back(input.name, std::move(*value));
  }
  return values;
}

}  // namespace ob::forms
