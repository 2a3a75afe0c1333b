#include "ask/written_latex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace ob::ask {
namespace {

constexpr std::array<std::string_view, 3> kFractions = {"\\frac", "\\dfrac", "\\tfrac"};
// Commands that only size or space what follows, and those that write a product.
constexpr std::array<std::string_view, 2> kSizing = {"\\left", "\\right"};
constexpr std::array<std::string_view, 2> kProducts = {"\\cdot", "\\times"};

// The text inside the brace group that opens at `open` (blanks before it skipped) and one past its
// closing brace; nullopt when no group opens there or it does not close.
std::optional<std::pair<std::string, std::size_t>> brace_group(std::string_view text, std::size_t open) {
  while (open < text.size() && text[open] == ' ') ++open;
  if (open >= text.size() || text[open] != '{') return std::nullopt;
  std::size_t depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    depth += text[i] == '{';
    if (text[i] == '}' && --depth == 0)
      return std::pair{std::string(text.substr(open + 1, i - open - 1)), i + 1};
  }
  return std::nullopt;
}

bool starts_command(std::string_view text, std::size_t at, std::string_view command) {
  if (text.substr(at, command.size()) != command) return false;
  const std::size_t after = at + command.size();
  return after >= text.size() || !std::isalpha(static_cast<unsigned char>(text[after]));
}

template <std::size_t N>
std::optional<std::string_view> command_at(std::string_view text, std::size_t at,
                                           const std::array<std::string_view, N>& commands) {
  for (const std::string_view command : commands)
    if (starts_command(text, at, command)) return command;
  return std::nullopt;
}

bool whole_number(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// "\frac{a}{b}" at `at` written "(a)/(b)", the fraction's parts read the same way; the text
// and one past the fraction, or nullopt.
std::optional<std::pair<std::string, std::size_t>> fraction_at(std::string_view text, std::size_t at) {
  const std::optional<std::string_view> command = command_at(text, at, kFractions);
  if (!command) return std::nullopt;
  const auto top = brace_group(text, at + command->size());
  if (!top) return std::nullopt;
  const auto bottom = brace_group(text, top->second);
  if (!bottom) return std::nullopt;
  return std::pair{"(" + latex_as_plain(top->first) + ")/(" + latex_as_plain(bottom->first) + ")",
                   bottom->second};
}

// The exponent holds the transform variable ("sT", "-0.5s", "-theta s"), as a delay's or a pole's
// exponential does; a matrix's "T" of a transpose does not.
bool holds_transform_variable(std::string_view exponent) {
  return std::any_of(exponent.begin(), exponent.end(), [](char c) { return c == 's' || c == 'z'; });
}

// "^{2}" at `at` written "^2", and an exponent in the transform variable in braces written in
// brackets ("e^{sT}" as "e^(sT)"): the braces only group it.
std::optional<std::pair<std::string, std::size_t>> power_at(std::string_view text, std::size_t at) {
  if (text[at] != '^') return std::nullopt;
  const auto group = brace_group(text, at + 1);
  if (!group) return std::nullopt;
  if (whole_number(group->first)) return std::pair{"^" + group->first, group->second};
  if (holds_transform_variable(group->first)) return std::pair{"^(" + group->first + ")", group->second};
  return std::nullopt;
}

}  // namespace

std::string latex_as_plain(std::string_view question) {
  if (question.find_first_of("\\^") == std::string_view::npos) return std::string(question);
  std::string out;
  for (std::size_t i = 0; i < question.size();) {
    if (auto fraction = fraction_at(question, i)) {
      out += fraction->first;
      i = fraction->second;
    } else if (auto power = power_at(question, i)) {
      out += power->first;
      i = power->second;
    } else if (const auto sizing = command_at(question, i, kSizing)) {
      i += sizing->size();
    } else if (const auto product = command_at(question, i, kProducts)) {
      out += '*';
      i += product->size();
    } else {
      out += question[i++];
    }
  }
  return out;
}

}  // namespace ob::ask
