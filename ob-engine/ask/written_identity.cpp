#include "ask/written_identity.h"

#include <cstdint>
#include <optional>
#include <string>

#include "json/json_value.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The row count of a square matrix value, none for anything else.
std::optional<std::size_t> square_size(const core::InputValue& value) {
  if (value.kind() != core::InputValue::Kind::Array || value.as_array().empty()) return std::nullopt;
  const json::Array& rows = value.as_array();
  for (const json::Value& row : rows)
    if (!row.is_array() || row.items().size() != rows.size()) return std::nullopt;
  return rows.size();
}

// The size of the first square matrix placed on the page, in its declared order.
std::optional<std::size_t> placed_square_size(const Binding& b) {
  for (const core::InputSpec& input : b.procedure.inputs)
    if (const auto placed = b.bound.find(input.symbol); placed != b.bound.end())
      if (const std::optional<std::size_t> n = square_size(placed->second)) return n;
  return std::nullopt;
}

core::InputValue identity(std::size_t n) {
  json::Array rows;
  for (std::size_t r = 0; r < n; ++r) {
    json::Array row;
    for (std::size_t c = 0; c < n; ++c) row.push_back(json::Value::number(std::int64_t{r == c ? 1 : 0}));
    rows.push_back(json::Value::array(std::move(row)));
  }
  return core::InputValue::array(std::move(rows));
}

// "I" ends what is written for the name: the question goes on with another value, a word or
// nothing, never an operation on it ("I - A", "I*2").
bool stands_alone(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 == tokens.size()) return true;
  const Token& next = tokens[i + 1];
  return next.kind == TokenKind::Word || next.text == "," || next.text == ";" || next.text == "." ||
         next.text == ")";
}

// Where the question writes "<symbol> = I" (or ":") on tokens not yet read: the index of "I".
std::optional<std::size_t> identity_written_for(const Binding& b, const std::string& symbol) {
  for (std::size_t t = 0; t + 2 < b.tokens.size(); ++t) {
    if (b.tokens[t].text != symbol || b.used[t] || b.used[t + 2]) continue;
    const bool set = b.tokens[t + 1].text == "=" || b.tokens[t + 1].text == ":";
    if (set && b.tokens[t + 2].kind == TokenKind::Word && b.tokens[t + 2].text == "I" &&
        stands_alone(b.tokens, t + 2))
      return t + 2;
  }
  return std::nullopt;
}

}  // namespace

void bind_written_identities(Binding& b) {
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (input.type != "matrix" || b.bound.contains(input.symbol)) continue;
    const std::optional<std::size_t> at = identity_written_for(b, input.symbol);
    if (!at) continue;
    const std::optional<std::size_t> n = placed_square_size(b);
    if (!n) return;
    b.bind(input.symbol, identity(*n));
    b.take(*at - 2, *at + 1);
  }
}

}  // namespace ob::ask
