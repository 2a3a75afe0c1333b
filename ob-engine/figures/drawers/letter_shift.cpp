/*
 * Pairs a text input with an answer text letter by letter and draws a bar from 0 to 25 for each
 * position. Inputs are tried in order until one has a usable number of letters and an answer
 * string has exactly as many. Both sides pass through ascii_letters, so blanks, digits and
 * punctuation do not disturb the pairing, and shift_figure relies on the two counts being equal.
 */
#include "figures/drawers/letter_shift.h"

#include <string>
#include <string_view>

#include "figures/plot/bar_chart.h"
#include "figures/reading/value_readers.h"
#include "text/ascii.h"

namespace ob::figures {
namespace {

constexpr std::size_t kLeastLetters = 2;
// ascii_letters stops at 401, one past this limit, which is enough to recognise a text that is too
// long.
constexpr std::size_t kMostLetters = 400;
constexpr std::size_t kMostBars = 40;

using text::is_ascii_letter;
// The argument must be an ASCII letter; a and A give 0, z and Z give 25.
int alphabet_position(char c) {
  return c >= 'a' ? c - 'a' : c - 'A';
}

// The ASCII letters of a text in order; counting stops once there are more than the figure takes.
std::string ascii_letters(std::string_view text) {
  std::string letters;
  for (const char c : text) {
    if (!is_ascii_letter(c)) continue;
    letters += c;
    if (letters.size() > kMostLetters) break;
  }
  return letters;
}

// The returned pointer refers into values, so it must not outlive that list.
const AnswerValue* same_length_text(const AnswerValues& values, std::size_t letters) {
  for (const AnswerValue& value : values) {
    if (value.value.is_string() && ascii_letters(value.value.as_string()).size() == letters) return &value;
  }
  return nullptr;
}

FigureDraft shift_figure(const FigureContext& context, const std::string& input_name,
                         const std::string& input_letters, const AnswerValue& output) {
  const std::string output_letters = ascii_letters(output.value.as_string());
  std::vector<std::string> labels;
  BarSeries shifts;
  for (std::size_t i = 0; i < input_letters.size() && i < kMostBars; ++i) {
    labels.push_back(std::string{input_letters[i], output_letters[i]});
    // A negative difference leaves a negative remainder in C++, hence the added 26: y (24) to b
    // (1) is -23, which becomes 3.
    const int shift =
        ((alphabet_position(output_letters[i]) - alphabet_position(input_letters[i])) % 26 + 26) % 26;
    shifts.values.push_back(static_cast<double>(shift));
  }
  FigureDraft draft;
  draft.title = "How far each letter of " + input_name + " moves";
  draft.body =
      fig_draw_bars(labels, {shifts}, {}, "Letter (in, out)", "Shift in the alphabet", context.summary);
  draft.caption = "For each letter of " + input_name + " and the same position of " + output.symbol +
                  ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                  (input_letters.size() > kMostBars ? " (first 40 letters)" : "") + ".";
  return draft;
}

}  // namespace

std::optional<FigureDraft> fig_draw_letter_shift(const FigureContext& context) {
  if (context.inputs.empty() || context.descriptions.empty()) return std::nullopt;
  for (const auto& [name, value] : context.inputs) {
    const InputDescription* description = fig_find_description(context.descriptions, name);
    if (description == nullptr || description->type != "text") continue;
    // A text input without a text of its own ends the search.
    const std::optional<std::string> text = fig_json_scalar_text(value);
    if (!text) return std::nullopt;
    const std::string letters = ascii_letters(*text);
    if (letters.size() < kLeastLetters || letters.size() > kMostLetters) continue;
    if (const AnswerValue* output = same_length_text(context.values, letters.size())) {
      return shift_figure(context, name, letters, *output);
    }
  }
  return std::nullopt;
}

}  // namespace ob::figures
