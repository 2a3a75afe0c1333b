// The parity of an assignment list such as "a = 1, b = false; c: t": whether an odd number of
// its values are true.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "procedures.h"

namespace ob::synthetic {
namespace {

constexpr std::size_t kMostItems = 16;

bool is_separator(char c) {
  return c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c));
}
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Ignores case but needs the whole word to match, so "2", "yes" or an empty word has no truth
// value.
std::optional<bool> truth_of(std::string_view word) {
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "1" || lower == "t" || lower == "true") return true;
  if (lower == "0" || lower == "f" || lower == "false") return false;
  return std::nullopt;
}

// The values of the list in order; nothing when the text is no list of distinct names.
std::optional<std::vector<bool>> list_values(std::string_view text) {
  // These views point into the caller's text and are used only within this call.
  std::vector<std::string_view> names;
  std::vector<bool> values;
  std::size_t i = 0;
  const auto skip_blanks = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  // Each pass reads one name, its mark and its value. Runs of separators are skipped first, so
  // "a=1,, b=0;" is read as two items.
  while (true) {
    while (i < text.size() && is_separator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    const std::string_view name = text.substr(start, i - start);
    // The name is empty when the item opens with a character no name can hold, such as '='.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return std::nullopt;
    skip_blanks();
    if (i == text.size() || (text[i] != '=' && text[i] != ':')) return std::nullopt;
    ++i;
    skip_blanks();
    const std::size_t value_start = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    const std::optional<bool> value = truth_of(text.substr(value_start, i - value_start));
    // The value must be followed by a separator or the end: "a=1_" is turned down here, and
    // "a=1b=0" because "1b" is no truth value.
    if (!value || (i < text.size() && !is_separator(text[i]))) return std::nullopt;
    // Names are compared with case, so a and A are two names. An item beyond the sixteenth spoils
    // the whole list; it is not dropped silently.
    if (std::find(names.begin(), names.end(), name) != names.end() || names.size() == kMostItems)
      return std::nullopt;
    names.push_back(name);
    values.push_back(*value);
  }
  // An empty text, or one of separators only, is no list, so it gets no parity.
  if (values.empty()) return std::nullopt;
  return values;
}

}  // namespace

core::ProcedureOutcome xor_list(const core::ProcedureArgs& args) {
  const std::string& bits = text_arg(args, "bits");
  if (bits.size() > kMostTextBytes) return refused("bits must have at most 400 characters");
  // Charged once for the whole text, before it is read.
  if (!charge(bits.size() + 1)) return core::ProcedureDeclined{};
  const std::optional<std::vector<bool>> values = list_values(bits);
  if (!values) return refused("bits must be a list of distinct names with 0 or 1, such as a = 1, b = 0");
  // For "a = 1, b = 0; c: t" this counts 2, so odd is false.
  const auto ones = std::count(values->begin(), values->end(), true);
  return answered(
      {{"odd", json::Value::boolean(ones % 2 == 1)}, {"ones", json::Value::number(std::int64_t{ones})}});
}

}  // namespace ob::synthetic
