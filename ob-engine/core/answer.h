#pragma once
// The engine's answer to a solve request, its outcome codes, and the builders with which the
// capability run makes it. Every request ends in exactly one Answer.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "core/request_inputs.h"
#include "core/symbol_values.h"
#include "json/json_value.h"

namespace ob::core {

inline constexpr std::string_view kSolved = "SOLVED";
inline constexpr std::string_view kInvalidInput = "INVALID_INPUT";
inline constexpr std::string_view kNeedsInput = "NEEDS_INPUT";
inline constexpr std::string_view kInternalError = "INTERNAL_ERROR";
// The formula path's own codes: several admissible values, and a value it cannot vouch for.
inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";
inline constexpr std::string_view kOutOfScope = "OUT_OF_SCOPE";

// The largest residual of a re-computation that still lets an answer be shown.
inline constexpr double kResidualLimit = 1e-9;

// One input as it was read; written to no JSON form.
struct InputEcho {
  std::string symbol;
  std::string unit;
  double value = 0.0;  // NaN for a text input
  std::string text;    // empty for a number input
};

// One computed output with the unit text of its declared kind.
struct OutputValue {
  std::string name;
  json::Value value;
  std::string unit;
};

using SiValues = std::vector<std::pair<std::string, double>>;

struct Answer {
  std::string outcome;
  std::string message;
  std::optional<double> value;
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  SiValues si;
  std::vector<OutputValue> values;
  std::optional<std::string> target;
  std::string phrase;
  std::vector<std::string> assumptions;
  std::string name;
  std::string equation;
  std::vector<InputEcho> input_echo;
};

Answer answer_with_status(std::string_view outcome, std::string message);
Answer unreadable_quantity_answer(const InputValue& value, std::string_view kind_name,
                                  std::string_view kind_unit, std::string_view input_name);
// "{name}: {message}." — the message comes without its full stop.
Answer refusal_answer(const ProcedureSpec& procedure, const SiValues& si, std::string_view message);
Answer internal_error_answer();

// Input name to text, for the inputs typed as texts (choices and texts).
using TextInputs = std::unordered_map<std::string, std::string>;

Answer finish_answer(const ProcedureSpec& procedure, std::vector<OutputValue> values, const SiValues& si,
                     std::span<const std::string> number_inputs, const SymbolValues& symbol_values,
                     const TextInputs& text_inputs, const Pack& pack, double residual);

std::vector<OutputValue> attach_output_units(const std::vector<std::pair<std::string, json::Value>>& items,
                                             const ProcedureSpec& procedure, const Pack& pack);
std::string kind_unit_text(const Pack& pack, std::string_view kind);
// A kind's name as messages write it: every "_" a blank.
std::string kind_words(std::string_view kind_name);

}  // namespace ob::core
