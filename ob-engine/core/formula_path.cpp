/*
 * Answers a request on one formula relation by filling a Request step by step and solving for the
 * one symbol left without a value. solve_relation takes the inputs in, settles an explicit target,
 * adds defaults, works out what is missing, solves, and has checked_answer put the solution back
 * into the relation. The order matters, since defaults must not fill the target and the missing
 * list must already count them. Each step can end the call with its own Answer, and those that
 * report a solving problem carry the SI values used.
 */
#include "core/formula_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "core/domain_failure_text.h"
#include "core/kind_quantity.h"
#include "core/relation_solver.h"
#include "core/relation_symbols.h"
#include "core/unit_text.h"
#include "runtime/text_forms.h"
#include "text/unicode_text.h"

namespace ob::core {
namespace {

// A solved value whose relative error exceeds this is shown as a cancellation, not an answer.
constexpr double kCancellationLimit = 1e-5;

// The working state of one call.
struct Request {
  // The pack, the relation and the key are borrowed and must outlive the request; the other
  // members belong to it.
  const Pack& pack;
  const RelationSpec& relation;
  std::string_view key;
  SymbolValues values;
  std::vector<std::string> given;  // names in the order they first received a value
  InputTexts texts;
  std::vector<std::string> assumptions;
};

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? std::string(separator) : "") + parts[i];
  return out;
}

std::string symbol_list_text(const Request& request) {
  std::vector<std::string> labels;
  for (const SymbolSpec& symbol : request.relation.symbols)
    labels.push_back(symbol_label(symbol, request.pack));
  return joined(labels, ", ");
}

// The one place that stores a value, which keeps values, given and texts in step: each name in
// given has an entry in both maps. A second value for the same symbol replaces the first without
// listing the name twice.
void set_value(Request& request, const std::string& name, double si, std::string text) {
  if (request.values.find(name) == request.values.end()) request.given.push_back(name);
  request.values.insert_or_assign(name, si);
  request.texts.insert_or_assign(name, std::move(text));
}

std::optional<Answer> take_input(Request& request, const std::string& name, const InputValue& value) {
  // The user's name is resolved to the relation's own symbol, and everything is stored under that
  // symbol. The refusals still quote the name as the user gave it.
  const std::optional<std::string> symbol =
      resolve_relation_symbol(request.relation.symbols, request.pack, name);
  if (!symbol)
    return answer_with_status(kInvalidInput, "'" + name + "' is not an input of " + std::string(request.key) +
                                                 ". It takes: " + symbol_list_text(request) + ".");
  // Every relation symbol's kind is in the pack; a pack that breaks this is at fault.
  const KindSpec* kind = find_kind(request.pack, find_symbol(request.relation, *symbol)->kind);
  if (kind == nullptr) return internal_error_answer();
  std::variant<KindQuantity, Answer> read = read_kind_quantity(value, *kind, name);
  if (Answer* refused = std::get_if<Answer>(&read)) return std::move(*refused);
  const KindQuantity& quantity = std::get<KindQuantity>(read);
  // Trimming removes the blank left at the end when the quantity has no unit.
  const std::string text =
      std::string(text::trim_white_space(rt::format_sig_digits(quantity.number, 6) + " " + quantity.unit));
  set_value(request, *symbol, quantity.si, text);
  return std::nullopt;
}

void apply_defaults(Request& request, const std::optional<std::string>& target) {
  for (const SymbolSpec& symbol : request.relation.symbols) {
    // A symbol with a value keeps it, and the target must stay without one even if it has a
    // default, or there would be nothing to solve for. Without a target the last comparison is
    // false for every symbol.
    if (!symbol.default_value || request.values.count(symbol.name) > 0 || symbol.name == target) continue;
    const SymbolDefault& fallback = *symbol.default_value;
    const std::optional<Unit> unit = parse_unit(fallback.unit);
    // A default whose unit cannot be read is passed over, and the symbol then counts as missing
    // like any other.
    if (!unit) continue;
    const std::string assumption = fallback.assumption.value_or("");
    set_value(request, symbol.name, quantity_to_si(fallback.value, *unit, false), "default: " + assumption);
    // A default is disclosed in the answer's assumptions, in its own words where it has some,
    // otherwise by the symbol's name.
    request.assumptions.push_back(fallback.assumption ? assumption : "default " + symbol.name);
  }
}

// With one symbol missing, that one is the target. With several, the left-hand side is chosen if
// it is among them, so that the others can be asked for: with symbols F, m and a, left-hand side F
// and only m given, F becomes the target and a is requested.
std::optional<std::string> chosen_target(const Request& request, const std::vector<std::string>& missing) {
  if (missing.size() == 1) return missing.front();
  if (std::find(missing.begin(), missing.end(), request.relation.lhs) != missing.end())
    return request.relation.lhs;
  return std::nullopt;
}

Answer needs_input_answer(const Request& request, const std::vector<std::string>& still_missing,
                          const std::string& left_out) {
  std::vector<std::string> wanted;
  for (const std::string& name : still_missing)
    wanted.push_back(missing_symbol_text(*find_symbol(request.relation, name), request.pack));
  std::vector<std::string> examples;
  // The example shows a complete call, with the inputs already given too, and leaves out only the
  // symbol it would compute.
  for (const SymbolSpec& symbol : request.relation.symbols)
    if (symbol.name != left_out) examples.push_back(example_text(symbol, request.pack));
  return answer_with_status(kNeedsInput, std::string(request.key) + " needs " + joined(wanted, ", ") +
                                             ". Example: solve(" + rt::str_repr(request.key) + ", " +
                                             joined(examples, ", ") + ").");
}

SiValues si_list(const Request& request) {
  SiValues si;
  // Walking given lists the values in the order they arrived, whatever order the map has; at()
  // relies on set_value having filled both.
  for (const std::string& name : request.given) si.emplace_back(name, request.values.at(name));
  return si;
}

Answer failure_answer(const Request& request, const DomainFailure& failure, const std::string& target) {
  std::string_view outcome = kInvalidInput;
  // Several solutions are a question of choice, and a result that is out of range or unreliable is
  // beyond what can be computed; the remaining kinds are blamed on the inputs.
  if (failure.kind == DomainFailureKind::SeveralValues) outcome = kAmbiguous;
  if (failure.kind == DomainFailureKind::OutOfRange || failure.kind == DomainFailureKind::Unreliable)
    outcome = kOutOfScope;
  Answer answer = answer_with_status(
      outcome, request.relation.name + ": " +
                   explain_domain_failure(failure, request.relation, request.pack, request.texts));
  answer.solved_for = target;
  answer.si = si_list(request);
  return answer;
}

std::string target_unit_suffix(const Request& request, const SymbolSpec& target) {
  const std::string unit = kind_unit(request.pack, target.kind);
  return unit.empty() || unit == "1" ? std::string() : " " + unit;
}

Answer cancellation_answer(const Request& request, const SymbolSpec& target, double value, double error) {
  // The relative error gives the number of digits that can be relied on: 3e-4 has a negative
  // logarithm of about 3.5, so 3 digits are certain.
  const double decades = std::floor(-std::log10(error));
  std::uint64_t digits = 0;
  // Converting a double of 2^64 or more to the integer type would be undefined, so it is capped
  // first. A negative count, from an error above 1, stays at zero digits.
  if (decades >= 18446744073709551616.0)
    digits = std::numeric_limits<std::uint64_t>::max();
  else if (decades > 0.0)
    digits = static_cast<std::uint64_t>(decades);
  const std::string phrase = symbol_phrase(target);
  const std::string quantity = phrase + " (" + target.name + ")";
  std::string message;
  // The approximate value is shown only with two or more certain digits, and with exactly that
  // many. An error of 0.02 leaves one digit, so the message then gives no number.
  if (digits >= 2)
    message = request.relation.name + ": with these inputs only about " + std::to_string(digits) +
              " significant digits of " + quantity +
              " are certain (nearly equal quantities cancel in the formula): " + phrase + " \u2248 " +
              rt::format_sig_digits(value, digits) + target_unit_suffix(request, target) +
              ". Give the inputs with more significant digits, or check that they are not almost equal by "
              "mistake.";
  else
    message =
        request.relation.name + ": with these inputs " + quantity +
        " cannot be computed reliably: nearly equal quantities cancel in the formula. Give the inputs with "
        "more significant digits, or check that they are not almost equal by mistake.";
  Answer answer = answer_with_status(kOutOfScope, std::move(message));
  answer.solved_for = target.name;
  answer.si = si_list(request);
  return answer;
}

std::string situation_text(const std::vector<std::string>& requirements) {
  std::vector<std::string> words;
  for (const std::string& requirement : requirements) words.push_back(kind_words(requirement));
  return "the situation is: " + joined(words, ", ");
}

Answer checked_answer(Request& request, const SymbolSpec& target, const SolvedValue& solved) {
  // The solution goes into a copy, so request.values keeps holding inputs and defaults only.
  SymbolValues with_target = request.values;
  with_target.insert_or_assign(target.name, solved.value);
  const std::optional<RelativeResidual> residual = relation_residual(request.relation, with_target);
  // If the relation cannot be evaluated at the solution, the solution is no real answer, and the
  // user gets the same explanation as when the solver finds none.
  if (!residual) {
    const DomainFailure no_value{DomainFailureKind::NoRealValue, target.name, {}, 0.0, 0.0};
    return failure_answer(request, no_value, target.name);
  }
  const bool consistent = passes_residual_test(*residual);
  // The bound is absolute and is made relative here; a value of exactly zero counts as free of
  // error, which avoids dividing by it.
  const double error = solved.value == 0.0 ? 0.0 : solved.bound / std::fabs(solved.value);
  const bool dimensions = request.relation.dimensions_consistent;
  // Only a value that passes the residual test can be put down to cancellation. A value of 2 with
  // a bound of 1e-4 has a relative error of 5e-5, above the limit, and is not given as an answer.
  if (consistent && dimensions && error > kCancellationLimit)
    return cancellation_answer(request, target, solved.value, error);
  const bool solved_ok = consistent && dimensions;
  if (!request.relation.requirements.empty())
    request.assumptions.push_back(situation_text(request.relation.requirements));
  Answer answer = answer_with_status(solved_ok ? kSolved : kInternalError, "");
  // When the residual test or the relation's dimensions fail, the answer is an internal error: the
  // value stays unset, though the fields that describe the request are filled in all the same.
  if (solved_ok) answer.value = solved.value;
  answer.unit = kind_unit(request.pack, target.kind);
  answer.solved_for = target.name;
  answer.target = target.name;
  answer.si = si_list(request);
  answer.phrase = symbol_phrase(target);
  answer.assumptions = request.assumptions;
  answer.name = request.relation.name;
  answer.equation = request.relation.equation;
  // Defaults are echoed along with the user's inputs, since set_value lists them in given too;
  // their text starts with "default: ".
  for (const std::string& name : request.given) {
    const SymbolSpec* symbol = find_symbol(request.relation, name);
    answer.input_echo.push_back(InputEcho{name,
                                          symbol != nullptr ? kind_unit(request.pack, symbol->kind) : "",
                                          request.values.at(name), request.texts[name]});
  }
  return answer;
}

}  // namespace

Answer solve_relation(const Pack& pack, const RelationSpec& relation, std::string_view key,
                      const RequestInputs& inputs, const std::optional<std::string>& target_text) {
  Request request{pack, relation, key, {}, {}, {}, {}};
  for (const auto& [name, value] : inputs)
    if (std::optional<Answer> refused = take_input(request, name, value)) return std::move(*refused);
  std::optional<std::string> target;
  if (target_text) {
    target = resolve_relation_symbol(relation.symbols, pack, *target_text);
    if (!target)
      return answer_with_status(kInvalidInput, "target '" + *target_text + "' is not a quantity of " +
                                                   std::string(key) +
                                                   ". It has: " + symbol_list_text(request) + ".");
    // This must be tested before the defaults are applied and the missing list is built: a target
    // that has a value would not be missing, and nothing would be left to solve.
    if (request.values.count(*target) > 0)
      return answer_with_status(kInvalidInput,
                                *target + " is given as an input and asked for as the target.");
  }
  // The relation's own assumptions come first; those of the defaults and of the situation are
  // appended later.
  request.assumptions = relation.assumptions;
  apply_defaults(request, target);
  std::vector<std::string> missing;
  for (const SymbolSpec& symbol : relation.symbols)
    if (request.values.count(symbol.name) == 0) missing.push_back(symbol.name);
  if (!target) target = chosen_target(request, missing);
  // An explicit target has no value and gets no default, so it is always missing. The list can be
  // empty only when no target was named, and that case needs this message instead of a request for
  // more input.
  if (missing.empty())
    return answer_with_status(kInvalidInput,
                              "every quantity of " + std::string(key) +
                                  " is given; leave out the one to compute (or pass target=).");
  std::vector<std::string> still_missing;
  // Without a target the comparison holds for every name, so all missing symbols are asked for,
  // and the example then leaves out the left-hand side.
  for (const std::string& name : missing)
    if (name != target) still_missing.push_back(name);
  if (!target || !still_missing.empty())
    return needs_input_answer(request, still_missing, target.value_or(relation.lhs));
  const SymbolSpec& target_symbol = *find_symbol(relation, *target);
  base::Expected<SolvedValue, DomainFailure> solved =
      solve_form_for_target(relation, *target, request.values);
  if (!solved.ok()) return failure_answer(request, solved.error(), *target);
  return checked_answer(request, target_symbol, solved.value());
}

}  // namespace ob::core
