#include "ask/values_at_times.h"

#include "ask/written_number.h"

namespace ob::ask {
namespace {

using words::TokenKind;

bool links_a_time(const words::Token& token) {
  return token.lower == "at" || token.lower == "@" || token.lower == "after";
}

}  // namespace

std::optional<core::Unit> time_written_after(const Binding& b, std::size_t end) {
  if (end + 1 >= b.tokens.size() || !links_a_time(b.tokens[end]) || !starts_written_number(b.tokens, end + 1))
    return std::nullopt;
  const WrittenNumber time = read_written_number(b.tokens, end + 1);
  const std::optional<forms::UnitReading> unit = unit_after(b, time.end - 1);
  if (!time.value || !unit || unit->parsed.dims == core::Dimension{}) return std::nullopt;
  return unit->parsed;
}

bool elapsed_time_after(const Binding& b, std::size_t end) {
  return end < b.tokens.size() && b.tokens[end].lower == "later";
}

std::optional<std::size_t> value_timed_at(const Binding& b, std::size_t start) {
  if (start < 2 || !links_a_time(b.tokens[start - 1]) || b.tokens[start - 2].kind != TokenKind::Number)
    return std::nullopt;
  if (!time_written_after(b, start - 1)) return std::nullopt;
  return start - 2;
}

bool names_the_step_time(const Binding& b, std::size_t i) {
  constexpr std::size_t kStepWords = 5;  // "step of 2 V at", "unit step at"
  if (i < 2 || b.tokens[i - 1].lower != "at") return false;
  for (std::size_t k = i - 1; k-- > 0 && i - k <= kStepWords;) {
    const std::string& word = b.tokens[k].lower;
    if (word == "step") return true;
    if (word == "," || word == ";" || word == "and") return false;
  }
  return false;
}

}  // namespace ob::ask
