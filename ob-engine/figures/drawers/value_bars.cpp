/*
 * Turns computed values into bar figures, each with a title and a caption that lists the numbers
 * drawn. Two of the drawings search the answer for something to show, either the largest group of
 * values sharing a unit or the first object with enough numeric members. They return nothing when
 * fewer than the given least are found, so a caller can ask again with a lower one. The choice
 * figure instead draws values its caller has already gathered, one per choice.
 */
#include "figures/drawers/value_bars.h"

#include <algorithm>

#include "figures/document/number_forms.h"
#include "figures/plot/bar_chart.h"
#include "figures/reading/quantity_unit.h"
#include "figures/reading/value_readers.h"
#include "figures/reading/wording.h"

namespace ob::figures {
namespace {

// Caps the bars and the caption's list, not the group: a group of 15 shows its first 12.
constexpr std::size_t kMostSideBySide = 12;
// An object with more members than this is passed over whole, not cut short.
constexpr std::size_t kMostMembers = 30;

// The largest group of finite values measured in one unit (by their unit texts, or what their
// meanings name where those are empty); the earliest among equals.
std::vector<const AnswerValue*> largest_unit_group(const AnswerValues& values) {
  std::vector<std::vector<const AnswerValue*>> groups;
  for (const AnswerValue& value : values) {
    // Dropping values that are not finite numbers here lets fig_draw_values_side_by_side
    // dereference the reader's result for every member of the group.
    if (!fig_finite_number(value.value)) continue;
    const std::string unit = fig_quantity_unit(value);
    // A group is created with its first value and is never empty, so that value can stand for the
    // unit of all.
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return fig_quantity_unit(*g.front()) == unit; });
    if (group == groups.end())
      groups.push_back({&value});
    else
      group->push_back(&value);
  }
  std::vector<const AnswerValue*> best;
  for (const auto& group : groups) {
    if (group.size() > best.size()) best = group;
  }
  return best;
}

}  // namespace

std::optional<FigureDraft> fig_draw_values_side_by_side(const FigureContext& context, std::size_t least) {
  const std::vector<const AnswerValue*> group = largest_unit_group(context.values);
  // The empty test matters even for a least of 0, because front is read below.
  if (group.empty() || group.size() < least) return std::nullopt;
  std::vector<std::string> labels;
  BarSeries bars;
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < std::min(group.size(), kMostSideBySide); ++i) {
    const AnswerValue& value = *group[i];
    const double x = *fig_finite_number(value.value);
    labels.push_back(fig_truncate_text(value.symbol, 12));
    bars.values.push_back(x);
    listed.push_back(value.symbol + " (" + (value.meaning.empty() ? value.symbol : value.meaning) +
                     ") = " + fig_four_digits(x));
  }
  const std::string& unit = group.front()->unit;
  const std::string y_title = unit.empty() || unit == "1" ? "Value" : "Value (" + unit + ")";
  FigureDraft figure;
  figure.body = fig_draw_bars(labels, {bars}, {}, "", y_title, context.summary);
  const bool several = group.size() >= 2;
  figure.title = several ? "The computed values side by side"
                         : fig_computed_title(fig_strip_parenthetical(
                               fig_output_name(context.values, {group.front()->symbol, std::nullopt})));
  figure.caption = std::string(several ? "Every answer of one unit" : "The answer") +
                   " for your inputs: " + fig_joined(listed, "; ") + ".";
  return figure;
}

std::optional<FigureDraft> fig_draw_object_values(const FigureContext& context, std::size_t least) {
  for (const AnswerValue& value : context.values) {
    const json::Value& object = value.value;
    // An object holding both re and im is taken as one complex number, not as a set of members to
    // compare.
    if (!object.is_object() || (object.find("re") != nullptr && object.find("im") != nullptr)) continue;
    if (object.members().size() < least || object.members().size() > kMostMembers) continue;
    std::vector<std::string> labels;
    BarSeries bars{value.symbol, {}};
    std::vector<std::string> listed;
    for (const auto& [key, member] : object.members()) {
      const std::optional<double> x = fig_finite_number(member);
      if (!x) continue;
      labels.push_back(fig_truncate_text(key, 10));
      bars.values.push_back(*x);
      listed.push_back(key + " " + fig_four_digits(*x));
    }
    // Members that are not finite numbers were skipped, so the count is checked again: with a
    // least of 2, one number and one text pass the first test and fail here, and the next value is
    // tried.
    if (labels.size() < least) continue;
    const std::string label = fig_output_label(context.values, {value.symbol, std::nullopt});
    FigureDraft figure;
    figure.body = fig_draw_bars(labels, {bars}, {}, "", label, context.summary);
    figure.title = fig_computed_title(
        fig_strip_parenthetical(fig_output_name(context.values, {value.symbol, std::nullopt})));
    figure.caption = fig_capitalize(fig_strip_parenthetical(label)) +
                     " for your inputs: " + fig_joined(listed, ", ") + ".";
    return figure;
  }
  return std::nullopt;
}

FigureDraft fig_draw_choice_figure(const FigureContext& context, const ChoiceValues& choice) {
  // The input pointer defaults to null and is dereferenced at once, so the caller must set it;
  // choice.values must follow the order of input.choices.
  const InputDescription& input = *choice.input;
  const std::string label = fig_output_label(context.values, choice.tracked);
  const std::string meaning = input.meaning.empty() ? input.symbol : input.meaning;
  FigureDraft figure;
  figure.body =
      fig_draw_bars_one_series(input.choices, {"", choice.values}, choice.user_choice,
                               fig_capitalize(fig_truncate_text(meaning, 50)), label, context.summary);
  figure.title = fig_truncate_text(fig_strip_parenthetical(label), 60) + " for each choice of " +
                 fig_decapitalize(fig_truncate_text(meaning, 50));
  figure.caption =
      fig_capitalize(fig_strip_parenthetical(label)) + " for every choice of " + input.symbol +
      ", every other input as you entered it (highlighted: your choice). " +
      fig_joined(fig_choice_value_pairs(input.choices, choice.values, 0, input.choices.size()), "; ") + ".";
  return figure;
}

std::vector<std::string> fig_choice_value_pairs(const std::vector<std::string>& choices,
                                                const std::vector<std::optional<double>>& values,
                                                std::size_t start, std::size_t end) {
  std::vector<std::string> pairs;
  for (std::size_t i = start; i < end && i < choices.size(); ++i) {
    // Values may be shorter than the choices: three choices with one value present and an end of 5
    // give three pairs, the last two reading "no answer".
    const bool present = i < values.size() && values[i].has_value();
    pairs.push_back(choices[i] + ": " + (present ? fig_four_digits(*values[i]) : std::string("no answer")));
  }
  return pairs;
}

}  // namespace ob::figures
