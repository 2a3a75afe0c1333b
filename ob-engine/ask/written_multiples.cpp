// Values written through another input of the capability: a product or a quotient of that input
// and a number, in the ways engineers write them ("t = 3 tau", "w = 2wn", "w = 2*wn", "w = 2 × wn",
// "T = tau/10"). The value is computed from the other input's value once every named value is
// read, and only where both inputs count the same kind of quantity; anything else written so is
// named in a doubt, never read as one of its numbers.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ask/binding_state.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_number.h"
#include "core/meaning_unit.h"
#include "core/request_inputs.h"
#include "core/unit_text.h"
#include "runtime/text_forms.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// "×" and "·" arrive as "*"; "x" is the times sign written as a letter.
bool times_sign(const Token& token) {
  return token.text == "*" || (token.kind == TokenKind::Word && token.lower == "x");
}

// The quantity a word names: one of this capability's number inputs, or, for a symbol of another
// capability's input only, none (`named` with `of` null).
struct NamedQuantity {
  bool named;
  const core::InputSpec* of;
};

NamedQuantity quantity_named(const Binding& b, const Token& token) {
  if (token.kind != TokenKind::Word) return {false, nullptr};
  for (const core::InputSpec& input : b.procedure.inputs)
    if (in_family(input, TypeFamily::Number) && names_symbol(input.symbol, token.lower))
      return {true, &input};
  const bool other = b.index.input_symbols.contains(token.lower) ||
                     b.index.input_symbols.contains(latin_spelling(token.lower));
  return {other, nullptr};
}

// "a/N", "a / N", "a*N": the input's symbol first, then an operator and one number.
std::optional<WrittenProduct> symbol_first(const Binding& b, std::size_t v) {
  const std::span<const Token> t = b.tokens;
  if (v + 2 >= t.size() || (t[v + 1].text != "/" && t[v + 1].text != "*") ||
      t[v + 2].kind != TokenKind::Number)
    return std::nullopt;
  const NamedQuantity quantity = quantity_named(b, t[v]);
  if (!quantity.named) return std::nullopt;
  return WrittenProduct{t[v + 2].value, t[v + 1].text == "/", quantity.of, v + 3};
}

// "Na", "N*a", "N * a", "N × a", "N x a": one number, then the input's symbol written against it
// or after a times sign. "N a" with a blank between is read after the number (quantity_after).
std::optional<WrittenProduct> number_first(const Binding& b, std::size_t v) {
  const std::span<const Token> t = b.tokens;
  if (t[v].kind != TokenKind::Number || !starts_written_number(t, v)) return std::nullopt;
  std::size_t k = v + 1;
  if (k < t.size() && times_sign(t[k]))
    ++k;
  else if (k >= t.size() || t[k].space_before || is_prefix_multiplier(t[k]))  // "3k" may be 3000
    return std::nullopt;
  if (k >= t.size()) return std::nullopt;
  const NamedQuantity quantity = quantity_named(b, t[k]);
  if (!quantity.named) return std::nullopt;
  return WrittenProduct{t[v].value, false, quantity.of, k + 1};
}

// One past the expression that goes on after a product at `end` ("3 wn/2", "2*wn + 1", "2wn^2"):
// the operators with their operands, and what is written against them.
std::size_t expression_end(std::span<const Token> t, std::size_t end) {
  while (end < t.size()) {
    const Token& token = t[end];
    if (is_arithmetic_operator(token) && end + 1 < t.size() &&
        (t[end + 1].kind == TokenKind::Number || t[end + 1].kind == TokenKind::Word ||
         t[end + 1].text == "(")) {
      end += 2;
    } else if (!token.space_before && (token.kind == TokenKind::Word || token.kind == TokenKind::Number ||
                                       token.text == "(" || token.text == "^")) {
      ++end;
    } else {
      break;
    }
  }
  return end;
}

// The unit an input's value is counted in: its kind's unit, the unit its meaning names, or none
// (a pure number); nothing for a kind whose unit does not read.
std::optional<core::Unit> counted_unit(const core::Pack& pack, const core::InputSpec& input) {
  if (has_dimension(pack, input)) return core::parse_unit(core::find_kind(pack, input.kind)->unit);
  if (std::optional<core::Unit> named = core::meaning_unit(input.meaning)) return named;
  return core::Unit{};
}

// The value bound to `input`, in SI units: a number in the input's own unit, or a number with a
// unit of the input's kind ("4 s"); nothing for any other value.
std::optional<double> si_value(const core::Pack& pack, const core::InputSpec& input,
                               const core::InputValue& value, const core::Unit& counted) {
  const core::InputValue::Kind kind = value.kind();
  if (kind != core::InputValue::Kind::Float && kind != core::InputValue::Kind::Int &&
      kind != core::InputValue::Kind::Text)
    return std::nullopt;
  const std::optional<std::pair<double, std::string>> quantity = core::read_input_quantity(value, "");
  if (!quantity || !std::isfinite(quantity->first)) return std::nullopt;
  if (quantity->second.empty())
    return has_dimension(pack, input) ? std::nullopt : std::optional(quantity->first * counted.scale);
  const std::optional<core::Unit> unit = core::parse_unit(quantity->second);
  if (!unit || unit->dims != counted.dims || unit->offset != 0.0) return std::nullopt;
  return quantity->first * unit->scale;
}

// The value of a multiple, in the unit its input counts; nothing when the two inputs count
// different kinds of quantity or the other input holds no number.
std::optional<core::InputValue> multiple_of_value(const Binding& b, const WrittenMultiple& m,
                                                  const core::InputValue& of_value) {
  const std::optional<core::Unit> unit = counted_unit(b.pack, *m.input);
  const std::optional<core::Unit> of_unit = counted_unit(b.pack, *m.of);
  if (!unit || !of_unit || unit->dims != of_unit->dims || unit->offset != 0.0 || of_unit->offset != 0.0)
    return std::nullopt;
  const std::optional<double> si = si_value(b.pack, *m.of, of_value, *of_unit);
  if (!si) return std::nullopt;
  const double value = (m.divides ? *si / m.number : m.number * *si) / unit->scale;
  if (!std::isfinite(value)) return std::nullopt;
  if (has_dimension(b.pack, *m.input))
    return core::InputValue::text(rt::float_repr(value) + " " + core::find_kind(b.pack, m.input->kind)->unit);
  return core::InputValue::floating(value);
}

void doubt_multiple(Binding& b, const WrittenMultiple& m) {
  b.doubt(fill("'{}' is not read as a value of {}", {m.written, m.input->symbol}));
}

}  // namespace

std::optional<WrittenProduct> product_written_at(const Binding& b, std::size_t v) {
  if (std::optional<WrittenProduct> product = symbol_first(b, v)) return product;
  return number_first(b, v);
}

void record_multiple(Binding& b, const core::InputSpec& input, std::size_t v, const WrittenProduct& product) {
  const std::size_t end = expression_end(b.tokens, product.end);
  WrittenMultiple m{&input, product.of, product.number, product.divides, written_text(b.tokens, v, end)};
  b.take(v, end);
  if (m.of == nullptr || m.of == &input || end != product.end || !std::isfinite(m.number) ||
      (m.divides && m.number == 0.0))
    return doubt_multiple(b, m);
  b.multiples.push_back(std::move(m));
}

void bind_multiples(Binding& b) {
  for (const WrittenMultiple& m : b.multiples) {
    const auto of = b.bound.find(m.of->symbol);
    std::optional<core::InputValue> value =
        of == b.bound.end() ? std::nullopt : multiple_of_value(b, m, of->second);
    if (!value) {
      doubt_multiple(b, m);
      continue;
    }
    if (b.bound.contains(m.input->symbol)) b.doubt(fill("{} is given twice", {m.input->symbol}));
    b.bind(m.input->symbol, std::move(*value));
  }
}

}  // namespace ob::ask
