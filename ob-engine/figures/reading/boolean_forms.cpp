/*
 * Recognises short texts that hold 0/1 assignments or a boolean formula, and writes them again for
 * other bits. The readers return byte ranges in rising order; the writers copy the text between
 * those ranges unchanged, so they must be given the same text that was read. Rows are numbered
 * with the first variable as the most significant bit, in both directions. No state outlives a
 * call.
 */
#include "figures/reading/boolean_forms.h"

#include <algorithm>
#include <array>

#include "figures/reading/wording.h"
#include "runtime/typed_input.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostFormBytes = 400;

using text::is_ascii_digit;
using text::is_ascii_letter;
bool is_name_start(char c) {
  return is_ascii_letter(c) || c == '_';
}
bool is_name_char(char c) {
  return is_name_start(c) || is_ascii_digit(c);
}
bool is_blank(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

std::size_t name_end(std::string_view text, std::size_t i) {
  while (i < text.size() && is_name_char(text[i])) ++i;
  return i;
}

bool any_of_ignoring_case(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return text::equals_ignoring_ascii_case(text, w); });
}

bool is_true_value(std::string_view value) {
  return any_of_ignoring_case(value, {"true", "t", "1"});
}
bool is_bool_value(std::string_view value) {
  return is_true_value(value) || any_of_ignoring_case(value, {"false", "f", "0"});
}

// Keeps the style of the old value: "1" becomes "0", "T" becomes "F", "TRUE" becomes "FALSE" and
// "True" becomes "False" for bit 0. The old value must not be empty, which fig_assignment_list
// ensures for the ranges it returns.
std::string written_bit(std::string_view old_value, int bit) {
  if (is_ascii_digit(old_value.front())) return bit ? "1" : "0";
  std::string word = old_value.size() == 1 ? (bit ? "t" : "f") : (bit ? "true" : "false");
  if (std::all_of(old_value.begin(), old_value.end(), is_upper)) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return static_cast<char>(c - 'a' + 'A'); });
    return word;
  }
  return is_upper(old_value.front()) ? fig_capitalize(word) : word;
}

// The code points given by number are ¬, →, ↔, ⇒, ⇔, ∧, ∨ and ⊕.
constexpr std::array<char32_t, 13> kOperatorSigns = {U'!',   U'&',   U'^',   U'|',   U'~',   0x00AC, 0x2192,
                                                     0x2194, 0x21D2, 0x21D4, 0x2227, 0x2228, 0x2295};

// Reads the formula's tokens; false at a character no formula holds.
class FormulaScan {
 public:
  explicit FormulaScan(std::string_view text) : text_(text) {}

  bool run() {
    while (i_ < text_.size()) {
      if (!step()) return false;
    }
    return true;
  }
  std::size_t operators() const { return operators_; }
  std::vector<VariableOccurrence>& occurrences() { return occurrences_; }

 private:
  // Reads one token. The ASCII cases that need more than one character come first; what remains is
  // decoded as a whole code point, so that a sign of several bytes is compared as one. "&&" counts
  // as two operators, which does no harm because the caller only asks whether there are none.
  bool step() {
    const char c = text_[i_];
    // A '-' or '=' is accepted only as the start of an arrow, so "a - b" and "a = 1" are no
    // formulas.
    if (c == '-' || c == '=') return arrow(c == '-' ? "->" : "=>");
    if (c == '<') return arrow(text_.substr(i_, 3) == "<->" ? "<->" : "<=>");
    if (c == '0' || c == '1') return constant();
    if (is_name_start(c)) return identifier();
    std::size_t next = i_;
    const char32_t point = text::next_code_point(text_, next);
    i_ = next;
    if (text::is_white_space(point) || point == U'(' || point == U')') return true;
    if (std::find(kOperatorSigns.begin(), kOperatorSigns.end(), point) == kOperatorSigns.end()) return false;
    ++operators_;
    return true;
  }

  bool arrow(std::string_view token) {
    if (text_.substr(i_, token.size()) != token) return false;
    i_ += token.size();
    ++operators_;
    return true;
  }

  // A 0 or 1 must not run on into a longer number or a word: "10", "0.5" and "1a" all end the
  // scan.
  bool constant() {
    ++i_;
    return i_ == text_.size() ||
           !(text_[i_] == '.' || is_ascii_letter(text_[i_]) || is_ascii_digit(text_[i_]));
  }

  // Operator words are matched in any case, while a variable keeps its own, so A and a are two
  // variables. "true" and "false" are constants here, but a lone "t" or "f" is a variable, unlike
  // in an assignment list.
  bool identifier() {
    const std::size_t end = name_end(text_, i_);
    const std::string_view word = text_.substr(i_, end - i_);
    if (any_of_ignoring_case(word, {"and", "or", "not", "xor", "nand", "nor", "xnor", "implies", "iff"})) {
      ++operators_;
    } else if (!any_of_ignoring_case(word, {"true", "false"})) {
      occurrences_.push_back({i_, end, std::string(word)});
    }
    i_ = end;
    return true;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::size_t operators_ = 0;
  std::vector<VariableOccurrence> occurrences_;
};

}  // namespace

// All or nothing: one malformed item makes the whole text no list. Blanks, commas and semicolons
// separate items in any number, so "a=1 b=0" and a trailing comma are both accepted.
std::optional<std::vector<AssignmentItem>> fig_assignment_list(std::string_view text) {
  if (text.empty() || text.size() > kMostFormBytes) return std::nullopt;
  std::vector<AssignmentItem> items;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && (is_blank(text[i]) || text[i] == ',' || text[i] == ';')) ++i;
    if (i == text.size()) break;
    if (!is_name_start(text[i])) return std::nullopt;
    const std::size_t name_start = i;
    i = name_end(text, i);
    std::string name(text.substr(name_start, i - name_start));
    i = skip_blanks(text, i);
    if (i == text.size() || (text[i] != '=' && text[i] != ':')) return std::nullopt;
    const std::size_t start = skip_blanks(text, i + 1);
    // The value is the whole run of letters and digits, so "a = 10" is refused instead of being
    // read as 1 with a 0 left over.
    i = start;
    while (i < text.size() && (is_ascii_letter(text[i]) || is_ascii_digit(text[i]))) ++i;
    if (i == start || !is_bool_value(text.substr(start, i - start))) return std::nullopt;
    // A name given twice would leave its bit undecided, so it refuses the list; names are compared
    // with their case.
    const bool repeated = std::any_of(items.begin(), items.end(),
                                      [&](const AssignmentItem& item) { return item.name == name; });
    if (repeated || items.size() == kMostBooleanVariables) return std::nullopt;
    items.push_back({std::move(name), start, i});
    // The value must end at a separator or at the end of the text: in "a = 1.5" the run stops at
    // the dot and the list is refused.
    if (i < text.size() && !is_blank(text[i]) && text[i] != ',' && text[i] != ';') return std::nullopt;
  }
  // Text made only of separators reaches this point without an item.
  if (items.empty()) return std::nullopt;
  return items;
}

// Checks the tokens and not their order, so success does not mean that the formula can be
// evaluated.
std::optional<FormulaReading> fig_formula_variables(std::string_view text) {
  if (text.size() > kMostFormBytes) return std::nullopt;
  FormulaScan scan(text);
  if (!scan.run()) return std::nullopt;
  FormulaReading reading;
  reading.occurrences = std::move(scan.occurrences());
  for (const VariableOccurrence& occurrence : reading.occurrences)
    reading.variables.push_back(occurrence.name);
  // Sorting brings equal names together, which std::unique needs to remove the repeats. "b and a
  // or b" gives the variables a, b but three occurrences.
  std::sort(reading.variables.begin(), reading.variables.end());
  reading.variables.erase(std::unique(reading.variables.begin(), reading.variables.end()),
                          reading.variables.end());
  const std::size_t n = reading.variables.size();
  // A lone name or a formula of constants alone, such as "1 and 0", is not treated as a boolean
  // form.
  if (scan.operators() == 0 || n == 0 || n > kMostBooleanVariables) return std::nullopt;
  return reading;
}

bool fig_text_is_boolean_form(std::string_view text) {
  return fig_assignment_list(text).has_value() || fig_formula_variables(text).has_value();
}

// Each item shifts the index one bit up and adds its own: "a = 1, b = false; c: t" gives 1, then
// 2, then 5.
std::size_t fig_assignment_index(std::string_view text, const std::vector<AssignmentItem>& items) {
  std::size_t index = 0;
  for (const AssignmentItem& item : items) {
    index = index * 2 + (is_true_value(text.substr(item.start, item.end - item.start)) ? 1 : 0);
  }
  return index;
}

// `copied` marks the end of the text already written, so names, blanks and separators survive as
// typed: "a = 1, b = False" with bits 0 and 1 becomes "a = 0, b = True". Items beyond the bits
// keep their old values.
std::string fig_rewrite_assignment_values(std::string_view text, const std::vector<AssignmentItem>& items,
                                          const Bits& bits) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t k = 0; k < items.size() && k < bits.size(); ++k) {
    out += text.substr(copied, items[k].start - copied);
    out += written_bit(text.substr(items[k].start, items[k].end - items[k].start), bits[k]);
    copied = items[k].end;
  }
  out += text.substr(copied);
  return out;
}

// A name that is not listed, or one without a bit, counts as 0.
int fig_variable_bit(const std::vector<std::string>& variables, const Bits& bits, std::string_view name) {
  const auto found = std::find(variables.begin(), variables.end(), name);
  const std::size_t k = static_cast<std::size_t>(found - variables.begin());
  return found != variables.end() && k < bits.size() ? bits[k] : 0;
}

// Replaces whole occurrences by their byte ranges, so a variable "a" is not touched inside "and"
// or "ab".
std::string fig_substitute_variables(std::string_view text,
                                     const std::vector<VariableOccurrence>& occurrences,
                                     const std::vector<std::string>& variables, const Bits& bits,
                                     std::string_view true_text, std::string_view false_text) {
  std::string out;
  std::size_t copied = 0;
  for (const VariableOccurrence& occurrence : occurrences) {
    out += text.substr(copied, occurrence.start - copied);
    out += fig_variable_bit(variables, bits, occurrence.name) ? true_text : false_text;
    copied = occurrence.end;
  }
  out += text.substr(copied);
  return out;
}

// For index 5 and n = 3 the shifts are 2, 1 and 0, giving 1, 0, 1. Index bits above the lowest n
// are dropped.
Bits fig_assignment_bits(std::size_t index, std::size_t n) {
  Bits bits(n);
  for (std::size_t k = 0; k < n; ++k) bits[k] = static_cast<int>((index >> (n - 1 - k)) & 1U);
  return bits;
}

std::vector<std::string> fig_assignment_pairs(const std::vector<std::string>& variables, const Bits& bits) {
  std::vector<std::string> pairs;
  for (std::size_t k = 0; k < variables.size() && k < bits.size(); ++k) {
    pairs.push_back(variables[k] + " = " + (bits[k] ? "1" : "0"));
  }
  return pairs;
}

}  // namespace ob::figures
