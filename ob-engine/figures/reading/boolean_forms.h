#pragma once
// The two boolean forms a text input may hold: an assignment list ('a = 1, b = false; c: t') and
// a boolean formula ('(a and not b) -> c'). Reading, and writing them again for another
// assignment of 0 and 1, as the truth-table figure needs. Pure functions; failure is nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ob::figures {

inline constexpr std::size_t kMostBooleanVariables = 6;

struct AssignmentItem {
  std::string name;
  std::size_t start = 0;  // the value's bytes
  std::size_t end = 0;
};

struct VariableOccurrence {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string name;
};

struct FormulaReading {
  std::vector<std::string> variables;  // distinct, in byte order
  std::vector<VariableOccurrence> occurrences;
};

using Bits = std::vector<int>;

std::optional<std::vector<AssignmentItem>> fig_assignment_list(std::string_view text);
std::optional<FormulaReading> fig_formula_variables(std::string_view text);
// Whether a text input holds an assignment list or a boolean formula (then it is no number).
bool fig_text_is_boolean_form(std::string_view text);

// The first item holds the most significant bit.
std::size_t fig_assignment_index(std::string_view text, const std::vector<AssignmentItem>& items);
// Each value written again for its new bit, in the way the old value was written.
std::string fig_rewrite_assignment_values(std::string_view text, const std::vector<AssignmentItem>& items,
                                          const Bits& bits);
std::string fig_substitute_variables(std::string_view text,
                                     const std::vector<VariableOccurrence>& occurrences,
                                     const std::vector<std::string>& variables, const Bits& bits,
                                     std::string_view true_text, std::string_view false_text);
int fig_variable_bit(const std::vector<std::string>& variables, const Bits& bits, std::string_view name);
// n bits of the index, most significant first.
Bits fig_assignment_bits(std::size_t index, std::size_t n);
// "a = 1" for each of the first variables.
std::vector<std::string> fig_assignment_pairs(const std::vector<std::string>& variables, const Bits& bits);

}  // namespace ob::figures
