/*
 * Turns one raw input into a number, its unit text and the SI value, or into the first refusal
 * that applies: unreadable, out of range, then wrong dimension.
 */
#include "core/kind_quantity.h"

#include <optional>
#include <utility>

#include "core/request_guard.h"
#include "core/unit_text.h"
#include "text/utf8.h"

namespace ob::core {

std::variant<KindQuantity, Answer> read_kind_quantity(const InputValue& value, const KindSpec& kind,
                                                      const std::string& name) {
  auto quantity = read_input_quantity(value, kind.unit);
  // A missing quantity also leaves `unit` empty, so the one check below guards every later
  // dereference of both.
  const std::optional<Unit> unit = quantity ? parse_unit(quantity->second) : std::nullopt;
  if (!unit) return unreadable_quantity_answer(value, kind.name, kind.unit, name);
  if (std::optional<std::string> beyond = range_refusal(name, value, quantity->first))
    return answer_with_status(kInvalidInput, std::move(*beyond));
  if (unit->dims != kind.dim)
    return answer_with_status(kInvalidInput, name + " is a " + kind_words(kind.name) +
                                                 ": its unit must be like " + kind.unit + ", not '" +
                                                 text::echo(quantity->second) + "'.");
  // Computed before the return moves the unit text out of `quantity`.
  const double si = quantity_to_si(quantity->first, *unit, kind.difference);
  return KindQuantity{quantity->first, std::move(quantity->second), si};
}

}  // namespace ob::core
