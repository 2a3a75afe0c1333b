#pragma once
// What the figure builder learns before it draws: the answer's values, the outputs that sweeps
// track, a one-line summary, the declared inputs and the quantities that a figure may vary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/pack.h"
#include "core/request_inputs.h"
#include "figures/reading/answer_colours.h"
#include "figures/reading/answer_values.h"
#include "figures/reading/wording.h"
#include "runtime/typed_input.h"

namespace ob::figures {

struct InputDescription {
  bool has_lower = false;
  double lower = 0;
  bool has_upper = false;
  double upper = 0;
  std::optional<core::InputSpec> spec;  // absent for a symbol of a formula relation
  std::string symbol;
  std::string meaning;
  std::string type;  // "number" when the declaration gives none
  std::string unit;
  std::vector<std::string> choices;  // "true", "false" for a boolean
};

enum class CandidateKind { Whole, Entry };
enum class RangeKind { Standard, Symmetric, Decades, IntegerProbing };

struct SweepCandidate {
  CandidateKind kind = CandidateKind::Whole;
  std::size_t entry_index = 0;
  bool has_lower = false;
  double lower = 0;
  bool has_upper = false;
  double upper = 0;
  bool stepped = false;
  double step = 0;
  bool matrix = false;
  std::size_t column_count = 0;
  std::string name;
  std::string typed_unit;
  std::string label;
  std::size_t label_tail = 0;  // bytes at the end of the label that name the entry (", entry 2")
  std::string unit;
  std::vector<double> entries;
  std::vector<OutputRef> series;
  std::optional<std::string> text;  // a number inside a text input: the text and the digits' bytes
  std::size_t text_start = 0;
  std::size_t text_end = 0;
  std::optional<std::string> label_output;
  std::optional<std::vector<double>> explicit_values;
  double value = 0;
  bool integer = false;
  RangeKind range_kind = RangeKind::Standard;
};

struct FigureContext {
  std::string primary;
  AnswerValues values;
  std::vector<OutputRef> tracked;
  std::string summary;  // the answer's main values, fitted to the line over the figure
  std::vector<InputDescription> descriptions;
  std::optional<std::string> label_output;
  core::RequestInputs inputs;
  // The one thing drawers change: each figure they draw gives its categories and lines their
  // colours over the whole answer.
  mutable AnswerColours colours;
};

// A number or integer input itself: no entry of a list, no number inside a text.
inline bool fig_is_plain(const SweepCandidate& c) {
  return c.kind == CandidateKind::Whole && !c.text;
}

// An input typed by its declaration; nothing without a declaration or when typing refuses it.
std::optional<rt::TypedInput> fig_typed_input(const InputDescription* description,
                                              const core::InputValue& value);

// The first description of this symbol, or none.
const InputDescription* fig_find_description(const std::vector<InputDescription>& descriptions,
                                             std::string_view symbol);

}  // namespace ob::figures

namespace ob::figures {

// The context of one request from its solved answer's values (not empty).
FigureContext fig_make_context(const core::Pack& pack, std::string_view key,
                               const std::optional<std::string>& target, AnswerValues values,
                               core::RequestInputs inputs);

// " Your inputs: a = 1, b = 2." for the first eight inputs; empty without inputs.
std::string fig_inputs_sentence(const core::RequestInputs& inputs);

}  // namespace ob::figures
