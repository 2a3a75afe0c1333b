#include "ask/values_at_times.h"

#include "ask/written_number.h"

namespace ob::ask {
namespace {

using words::TokenKind;

bool links_a_time(const words::Token& token) {
  return token.lower == "at" || token.lower == "after";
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

std::size_t elapsed_time_after(const Binding& b, std::size_t end) {
  const auto word = [&](std::size_t k, std::string_view w) {
    return k < b.tokens.size() && b.tokens[k].lower == w;
  };
  if (word(end, "later")) return 1;
  if (!word(end, "after") || !(word(end + 1, "the") || word(end + 1, "a"))) return 0;
  const std::size_t step = word(end + 2, "unit") ? end + 3 : end + 2;  // "after a unit step"
  return word(step, "step") ? step + 1 - end : 0;
}

std::optional<std::size_t> value_timed_at(const Binding& b, std::size_t start) {
  if (start < 2 || !links_a_time(b.tokens[start - 1]) || b.tokens[start - 2].kind != TokenKind::Number)
    return std::nullopt;
  if (!time_written_after(b, start - 1)) return std::nullopt;
  return start - 2;
}

bool names_the_step_time(const Binding& b, std::size_t i) {
  const std::span<const words::Token> t = b.tokens;
  if (i < 2 || t[i - 1].lower != "at") return false;
  if (t[i - 2].lower == "step") return true;  // "a unit step at t = 0"
  // "a step of 2 at", "a step of 2 V at", "a step of size 2 at": the step's size, maybe named, and
  // its unit between "step" and "at"; "the step response at t = 2" is the response's time.
  constexpr std::size_t kSizeTokens = 4;
  for (std::size_t k = i - 2; k > 0 && i - 2 - k < kSizeTokens; --k) {
    if (t[k].lower != "of") continue;
    const bool named = is_one_of(t[k + 1].lower, {"size", "amplitude", "height", "magnitude"});
    return t[k - 1].lower == "step" && t[k + (named ? 2 : 1)].kind == TokenKind::Number;
  }
  return false;
}

}  // namespace ob::ask
