/*
 * Gathers what a figure needs to know about one answer: which outputs to follow, a one-line
 * summary, a description of each input and the user's own inputs. fig_make_context fills the parts
 * in order, since the tracked outputs depend on the primary symbol and the summary depends on
 * both. Descriptions come from the pack's procedure or relation with the given key; those from a
 * procedure also carry the declaration that fig_typed_input needs. The other functions are lookups
 * and text for a caption.
 */
#include "figures/reading/figure_context.h"

#include <algorithm>
#include <cmath>

#include "core/input_typing.h"
#include "figures/document/figure_label.h"
#include "figures/reading/value_readers.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostTracked = 3;
constexpr std::size_t kMostEntriesTracked = 4;
constexpr std::string_view kSummarySeparator = ";  ";

std::size_t characters(std::string_view text) {
  return text::code_point_count(text);
}

// A procedure names its primary output itself; otherwise the requested target serves, or an empty
// symbol if there is none.
std::string primary_symbol(const core::Pack& pack, std::string_view key,
                           const std::optional<std::string>& target) {
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    if (procedure.key == key) return procedure.primary;
  }
  return target.value_or(std::string());
}

// The main finite value and, in its unit, the outputs of comparable size.
std::vector<OutputRef> tracked_numbers(const AnswerValues& values, std::string_view primary) {
  // At least one value must be a finite number, or `main` would stay null; tracked_outputs checks
  // this before calling. The primary output is preferred, then the first finite number in the
  // answer's order.
  const AnswerValue* main = nullptr;
  for (const AnswerValue& value : values) {
    if (value.symbol == primary && fig_finite_number(value.value)) {
      main = &value;
      break;
    }
  }
  if (main == nullptr) {
    for (const AnswerValue& value : values) {
      if (fig_finite_number(value.value)) {
        main = &value;
        break;
      }
    }
  }
  std::vector<OutputRef> tracked{{main->symbol, std::nullopt}};
  const double a = std::fabs(*fig_finite_number(main->value));
  // Without a real unit there is no ground to group outputs, and a main value of 0 has no ratio to
  // the others, so in both cases it is tracked alone.
  if (main->unit.empty() || main->unit == "1" || !(a > 0)) return tracked;
  for (const AnswerValue& value : values) {
    if (tracked.size() >= kMostTracked) break;
    const std::optional<double> x = fig_finite_number(value.value);
    if (!x || value.symbol == main->symbol || value.unit != main->unit) continue;
    const double b = std::fabs(*x);
    // The larger size over the smaller may be at most 30: beside a main value of 10 m, 300 m is
    // tracked and 400 m is not. Signs do not matter, and zeros are left out before the division.
    if (b > 0 && std::max(a / b, b / a) <= 30) tracked.push_back({value.symbol, std::nullopt});
  }
  return tracked;
}

// The entries of the first short all-number array, primary output first.
std::vector<OutputRef> tracked_entries(const AnswerValues& values, std::string_view primary) {
  constexpr std::size_t kMostArray = 6;
  // The whole array must be numbers and at most kMostArray long, but only its first four entries
  // are tracked: an array of six gives entries 0 to 3, and one of seven gives nothing.
  auto entries_of = [&](const AnswerValue& value) -> std::optional<std::vector<OutputRef>> {
    if (!value.value.is_array()) return std::nullopt;
    const std::size_t n = value.value.items().size();
    if (n < 1 || n > kMostArray || !fig_json_numbers(value.value.items())) return std::nullopt;
    std::vector<OutputRef> refs;
    for (std::size_t k = 0; k < std::min(n, kMostEntriesTracked); ++k) refs.push_back({value.symbol, k});
    return refs;
  };
  for (bool primary_pass : {true, false}) {
    for (const AnswerValue& value : values) {
      if ((value.symbol == primary) != primary_pass) continue;
      if (auto refs = entries_of(value)) return *refs;
    }
  }
  return {};
}

// Array entries are tracked only when the answer holds no finite number at all.
std::vector<OutputRef> tracked_outputs(const AnswerValues& values, std::string_view primary) {
  const bool any_number = std::any_of(values.begin(), values.end(), [](const AnswerValue& v) {
    return fig_finite_number(v.value).has_value();
  });
  return any_number ? tracked_numbers(values, primary) : tracked_entries(values, primary);
}

// Takes the first output whose value can be written as input text, passing over symbols that end
// in "_exact" or contain "form".
std::optional<std::string> label_output(const AnswerValues& values) {
  for (const AnswerValue& value : values) {
    if (!fig_input_value_text(value.value)) continue;
    if (value.symbol.ends_with("_exact") || value.symbol.find("form") != std::string::npos) continue;
    return value.symbol;
  }
  return std::nullopt;
}

// "symbol = value unit" of an answer value as a part of a label; nothing for a value without text.
std::optional<LabelPart> value_label_part(const AnswerValue& value) {
  // The readers are tried from number to complex, list and text, and the first that accepts the
  // value decides its form. A longer list, or one that is not all numbers, falls through to the
  // text reader and may end without a part.
  constexpr std::size_t kMostArray = 400;
  const std::string unit = value.unit == "1" ? std::string() : value.unit;
  if (const std::optional<double> x = fig_finite_number(value.value))
    return fig_number_part(value.symbol, *x, unit);
  if (const auto z = fig_json_complex(value.value))
    return LabelPart{value.symbol, LabelPart::Kind::Complex, {z->first, z->second}, {}, {}};
  if (value.value.is_array() && !value.value.items().empty() && value.value.items().size() <= kMostArray) {
    if (std::optional<std::vector<double>> numbers = fig_json_numbers(value.value.items()))
      return LabelPart{value.symbol, LabelPart::Kind::List, std::move(*numbers), {}, unit};
  }
  if (std::optional<std::string> text = fig_input_value_text(value.value))
    return fig_text_part(value.symbol, std::move(*text));
  return std::nullopt;
}

// The primary value is used only if it can be written as a label part; next comes the first
// tracked output if it is a whole value and not an array entry, and last the first value. The
// result refers into `values`, which lets summary_parts recognise it by address.
const AnswerValue& summary_main(const AnswerValues& values, std::string_view primary,
                                const std::vector<OutputRef>& tracked) {
  for (const AnswerValue& value : values) {
    if (value.symbol == primary && value_label_part(value)) return value;
  }
  if (!tracked.empty() && !tracked.front().entry) {
    if (const AnswerValue* found = fig_find_value(values, tracked.front().symbol)) return *found;
  }
  return values.front();
}

std::size_t written_characters(const std::vector<LabelPart>& parts) {
  return characters(fig_label_text({parts, std::string(kSummarySeparator)}));
}

// The first other finite number beside a main value that is no number: both parts, in the
// order that fits.
std::optional<std::vector<LabelPart>> summary_with_number(const AnswerValues& values, const AnswerValue& main,
                                                          const std::vector<LabelPart>& first) {
  // With 45 characters in `first` and 12 for the number, the sum of 57 fits and the number
  // follows; with 50 and 12 it is 62 and the number goes in front. Only the first other finite
  // number is considered.
  constexpr std::size_t kPairCharacters = 60;
  for (const AnswerValue& value : values) {
    if (value.symbol == main.symbol || !fig_finite_number(value.value)) continue;
    const std::optional<LabelPart> second = value_label_part(value);
    if (!second) return std::nullopt;
    std::vector<LabelPart> parts = first;
    if (written_characters(first) + written_characters({*second}) <= kPairCharacters)
      parts.push_back(*second);
    else
      parts.insert(parts.begin(), *second);
    return parts;
  }
  return std::nullopt;
}

// The main value (a matrix has no part) and, where the line has room, one more.
std::vector<LabelPart> summary_parts(const AnswerValues& values, std::string_view primary,
                                     const std::vector<OutputRef>& tracked) {
  constexpr std::size_t kFullEnough = 34;
  constexpr std::size_t kAppendedCharacters = 55;
  const AnswerValue& main = summary_main(values, primary, tracked);
  std::vector<LabelPart> parts;
  if (std::optional<LabelPart> part = value_label_part(main)) parts.push_back(std::move(*part));
  // A main value that is no number is paired with a number if there is one; otherwise the general
  // rule below applies.
  if (!fig_finite_number(main.value)) {
    if (std::optional<std::vector<LabelPart>> pair = summary_with_number(values, main, parts)) return *pair;
  }
  for (const AnswerValue& value : values) {
    if (&value == &main) continue;
    // A line already longer than kFullEnough takes no second value, however short that value is.
    if (written_characters(parts) > kFullEnough) break;
    if (std::optional<LabelPart> second = value_label_part(value)) {
      // A main part of 20 characters takes a second of 30, but not one of 40.
      if (written_characters(parts) + written_characters({*second}) <= kAppendedCharacters)
        parts.push_back(std::move(*second));
      // Stops at the first other value that has a part, whether or not it fitted, so a later,
      // shorter one is not put in its place.
      break;
    }
  }
  return parts;
}

// Plain numbers and kinds the pack does not define have no unit.
std::string kind_unit(const core::Pack& pack, std::string_view kind) {
  if (kind == "number") return {};
  const auto found = pack.kinds.find(std::string(kind));
  return found == pack.kinds.end() ? std::string() : found->second.unit;
}

// The bounds of 0 are placeholders where has_lower or has_upper is false, so those flags must be
// read first. A missing type means a number, and a boolean gets its two choices here whatever the
// declaration lists.
InputDescription declared_description(const core::Pack& pack, const core::InputSpec& spec) {
  InputDescription d;
  d.has_lower = spec.min.has_value();
  d.lower = spec.min ? spec.min->value : 0;
  d.has_upper = spec.max.has_value();
  d.upper = spec.max ? spec.max->value : 0;
  d.spec = spec;
  d.symbol = spec.symbol;
  d.meaning = spec.meaning;
  d.type = spec.type.empty() ? "number" : spec.type;
  d.unit = kind_unit(pack, spec.kind);
  d.choices = d.type == "boolean" ? std::vector<std::string>{"true", "false"} : spec.choices;
  return d;
}

std::vector<InputDescription> input_descriptions(const core::Pack& pack, std::string_view key) {
  std::vector<InputDescription> descriptions;
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    if (procedure.key != key) continue;
    for (const core::InputSpec& spec : procedure.inputs)
      descriptions.push_back(declared_description(pack, spec));
    return descriptions;
  }
  for (const core::RelationSpec& relation : pack.relations) {
    if (relation.key != key) continue;
    for (const core::SymbolSpec& symbol : relation.symbols) {
      InputDescription d;
      // Both signs set only the flag and leave `lower` at its default, so the difference between
      // positive and nonnegative is not kept. `spec` stays unset for a relation's symbols.
      d.has_lower = symbol.sign == "positive" || symbol.sign == "nonnegative";
      d.symbol = symbol.name;
      d.meaning = symbol.desc;
      d.type = "number";
      d.unit = kind_unit(pack, symbol.kind);
      descriptions.push_back(std::move(d));
    }
    return descriptions;
  }
  return descriptions;
}

// The user's text of one input in at most n characters: cut after a whole entry of a list or a
// matrix row ("1, 0.9042169856929884, ..."), else after a whole word, never inside a number; by
// characters only when the start is one long word.
std::string input_text_within(std::string_view text, std::size_t n) {
  // The limit counts characters, not bytes. `n` must be at least 4, or the unsigned n - 4 below
  // would wrap round; the caller here passes 28.
  if (text::code_point_count(text) <= n) return std::string(text);
  // Four characters are held back for " ...", and the cut is made at a character's byte offset so
  // that no UTF-8 sequence is split.
  const std::string_view head = text.substr(0, text::byte_offset_of_char(text, n - 4));
  // With n = 28, "1, 0.9042169856929884, 0.5772156649" has the head "1, 0.9042169856929884, 0";
  // cutting after its last comma gives "1, 0.9042169856929884, ...", 26 characters long.
  if (const std::size_t entry_end = head.find_last_of(",;"); entry_end != std::string_view::npos)
    return std::string(head.substr(0, entry_end + 1)) + " ...";
  if (const std::size_t word_end = head.find_last_of(' '); word_end != std::string_view::npos)
    return std::string(text::trim_white_space_end(head.substr(0, word_end))) + "...";
  return fig_truncate_text(text, n);
}

}  // namespace

const InputDescription* fig_find_description(const std::vector<InputDescription>& descriptions,
                                             std::string_view symbol) {
  for (const InputDescription& d : descriptions) {
    if (d.symbol == symbol) return &d;
  }
  return nullptr;
}

// Gives nothing for an unknown input, for a relation's symbol, which has no declaration to convert
// by, and for a value the declaration does not accept.
std::optional<rt::TypedInput> fig_typed_input(const InputDescription* description,
                                              const core::InputValue& value) {
  if (description == nullptr || !description->spec) return std::nullopt;
  auto typed = core::coerce_input(*description->spec, value);
  if (!typed) return std::nullopt;
  return std::move(typed).value();
}

FigureContext fig_make_context(const core::Pack& pack, std::string_view key,
                               const std::optional<std::string>& target, AnswerValues values,
                               core::RequestInputs inputs) {
  FigureContext context;
  context.primary = primary_symbol(pack, key, target);
  // `values` is moved from here, so the steps below must read context.values.
  context.values = std::move(values);
  context.tracked = tracked_outputs(context.values, context.primary);
  context.summary = fig_fit_label(
      {summary_parts(context.values, context.primary, context.tracked), std::string(kSummarySeparator)},
      TextFace::Mono, kTopLabelSize, kTopLabelRoom);
  context.descriptions = input_descriptions(pack, key);
  context.label_output = label_output(context.values);
  context.inputs = std::move(inputs);
  return context;
}

// The sentence starts with a blank so that it can be appended directly to a caption, and without
// inputs it is empty. Inputs after the eighth are left out without a sign.
std::string fig_inputs_sentence(const core::RequestInputs& inputs) {
  constexpr std::size_t kMostListed = 8;
  if (inputs.empty()) return {};
  std::string sentence = " Your inputs: ";
  for (std::size_t i = 0; i < std::min(inputs.size(), kMostListed); ++i) {
    // An input that has no scalar text, such as an array, is shown as "(list)".
    const std::string text = fig_json_scalar_text(inputs[i].second).value_or("(list)");
    sentence += (i > 0 ? ", " : "") + inputs[i].first + " = " + input_text_within(text, 28);
  }
  return sentence + ".";
}

}  // namespace ob::figures
