// A step written by the values it moved between ("the controller output was stepped from 40 to
// 50"): its size is the change, B - A, the value of the input that names a step's size. The same
// size written again ("(Δu = 10)") says it once more; another one is doubted as given twice.

#include <optional>
#include <utility>

#include "ask/binding_state.h"
#include "ask/number_names.h"
#include "ask/value_context.h"
#include "ask/written_number.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The input whose quantity is a step's size ("input step size", "step size").
const core::InputSpec* step_size_input(const core::ProcedureSpec& procedure) {
  for (const core::InputSpec& input : procedure.inputs)
    if (input.type == "number" && meaning_head_word(input.meaning) == "size" &&
        input_words(input).contains("step"))
      return &input;
  return nullptr;
}

struct WrittenChange {
  double size;
  std::size_t start;  // "from"
  std::size_t end;    // one past the second value
};

// A plain number at `p` without a unit, and one past it.
std::optional<std::pair<double, std::size_t>> plain_value_at(const Binding& b, std::size_t p) {
  if (p >= b.tokens.size() || b.used[p] || b.tokens[p].kind != TokenKind::Number) return std::nullopt;
  const WrittenNumber number = read_written_number(b.tokens, p);
  if (!number.value || number.end != p + 1 || unit_after(b, p)) return std::nullopt;
  return std::pair{*number.value, p + 1};
}

// "stepped from A to B" and the like, right after the verb at `verb`.
std::optional<WrittenChange> change_after(const Binding& b, std::size_t verb) {
  const std::span<const Token> t = b.tokens;
  if (!is_one_of(t[verb].lower, {"stepped", "bumped", "raised", "moved", "changed", "increased"}) ||
      verb + 4 >= t.size() || t[verb + 1].lower != "from")
    return std::nullopt;
  const auto from = plain_value_at(b, verb + 2);
  if (!from || from->second >= t.size() || t[from->second].lower != "to") return std::nullopt;
  const auto to = plain_value_at(b, from->second + 1);
  if (!to || value_changed_after(b, to->second)) return std::nullopt;
  return WrittenChange{to->first - from->first, verb + 1, to->second};
}

}  // namespace

void bind_written_changes(Binding& b) {
  const core::InputSpec* input = step_size_input(b.procedure);
  if (input == nullptr) return;
  for (std::size_t verb = 0; verb < b.tokens.size(); ++verb) {
    const std::optional<WrittenChange> change = change_after(b, verb);
    if (!change) continue;
    if (const auto given = b.bound.find(input->symbol); given == b.bound.end())
      b.bind(input->symbol, core::InputValue::floating(change->size));
    else if (!same_plain_number(given->second, change->size))
      b.doubt(fill("{} is given twice", {input->symbol}));
    b.take(change->start, change->end);
    return;
  }
}

}  // namespace ob::ask
