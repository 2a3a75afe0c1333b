/*
 * Answers a request against one procedure record in fixed stages, most of which can end the run
 * with a refusal. Inputs are read one by one into a Run: numbers go to both args and numbers,
 * typed values to args, and texts to texts as well. Checks for missing inputs, whole numbers and
 * conditions follow. A native record goes to the pack's dispatcher, which reports its own
 * residual; for another record the output expressions are evaluated here and the residual is
 * computed from its equations. Both ways end in finish_answer, which withholds the result when the
 * residual is too large.
 */
#include "core/capability_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "core/digit_groups.h"
#include "core/input_typing.h"
#include "core/kind_quantity.h"
#include "core/meaning_unit.h"
#include "core/request_guard.h"
#include "core/value_texts.h"
#include "expr_tree/expr_tree_reliability.h"
#include "runtime/convert.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

// The working state of one run.
struct Run {
  // The pack and the procedure are held by reference and must outlive the run. Of the maps, args
  // has an entry for each accepted input of whatever type, so it tells whether an input was given;
  // numbers serves the expressions and checks, texts the echo.
  const Pack& pack;
  const ProcedureSpec& procedure;
  ProcedureArgs args;
  SymbolValues numbers;
  TextInputs texts;
  std::vector<std::string> order;  // number inputs in the order the request first named them
};

Answer unknown_input_answer(const ProcedureSpec& procedure, std::string_view name) {
  std::string takes;
  for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
    if (i > 0) takes += ", ";
    takes += procedure.inputs[i].symbol + " (" + procedure.inputs[i].meaning + ")";
  }
  return answer_with_status(kInvalidInput, "'" + text::echo(name) + "' is not an input of " + procedure.key +
                                               ". It takes: " + takes + ".");
}

// The SI value of a number input, or the answer that refuses it.
std::variant<double, Answer> read_number_input(const Pack& pack, const InputSpec& spec,
                                               const std::string& name, const InputValue& value) {
  // kind is null for "number" and also for a kind that the pack does not list; both are read as
  // pure numbers. With a kind record the value goes to read_kind_quantity, which converts it to
  // SI.
  const KindSpec* kind = spec.kind != "number" ? find_kind(pack, spec.kind) : nullptr;
  if (kind == nullptr) {
    std::optional<double> number = read_plain_number(value);
    // A pure number written with the unit its page names ("5 rad/s", "20%" where "%" is offered).
    if (!number) number = read_number_in_meaning_unit(spec.meaning, value);
    if (!number) {
      const std::optional<std::string> hint =
          value.kind() == InputValue::Kind::Text ? decimal_comma_hint(value.as_text()) : std::nullopt;
      // The hint brings its own colon, so for the text 1,234 the message ends in "is not a number:
      // write 1234, or 1.234 for a decimal comma."
      return answer_with_status(
          kInvalidInput, name + "=" + input_value_repr(value) + " is not a number" + hint.value_or("") + ".");
    }
    if (std::optional<std::string> beyond = range_refusal(name, value, *number))
      return answer_with_status(kInvalidInput, std::move(*beyond));
    return *number;
  }
  std::variant<KindQuantity, Answer> quantity = read_kind_quantity(value, *kind, name);
  if (Answer* refused = std::get_if<Answer>(&quantity)) return std::move(*refused);
  return std::get<KindQuantity>(quantity).si;
}

std::optional<Answer> take_number(Run& run, const InputSpec& spec, const std::string& name,
                                  const InputValue& value) {
  // A JSON true or false is no pure number, as the procedures' own checks say of a bool; a
  // quantity's reading refuses it as no number with a unit.
  const bool pure = spec.kind == "number" || find_kind(run.pack, spec.kind) == nullptr;
  if (pure && value.kind() == InputValue::Kind::Bool)
    return refusal_answer(run.procedure, {}, name + " must be a finite number");
  std::variant<double, Answer> read = read_number_input(run.pack, spec, name, value);
  if (Answer* refused = std::get_if<Answer>(&read)) return std::move(*refused);
  const double si = std::get<double>(read);
  // The look-up has to come before the assignment, which would create the entry. An input named
  // twice keeps its first place in order but takes the later value.
  if (run.numbers.find(name) == run.numbers.end()) run.order.push_back(name);
  run.numbers[name] = si;
  // The same SI value is stored twice because a native procedure gets args, while conditions,
  // expressions and the si list read numbers.
  run.args[name] = rt::TypedInput(si);
  return std::nullopt;
}

std::optional<Answer> take_typed(Run& run, const InputSpec& spec, const std::string& name,
                                 const InputValue& value) {
  OrError<rt::TypedInput, TypingRefusal> typed = coerce_input(spec, value);
  if (!typed.ok()) {
    const std::optional<std::string>& message = typed.error().message;
    // A refusal without a message of its own gets a general one that names the expected type; a
    // given message lacks its full stop, which is added here.
    if (!message)
      return answer_with_status(
          kInvalidInput, name + ": expected a " + spec.type + ", got " + input_value_repr(value) + ".");
    return answer_with_status(kInvalidInput, *message + ".");
  }
  // The text is copied out first, because the next statement moves the typed value into args.
  if (const std::string* text = std::get_if<std::string>(&typed.value())) run.texts[name] = *text;
  run.args[name] = std::move(typed).value();
  return std::nullopt;
}

std::optional<Answer> take_input(Run& run, const std::string& name, const InputValue& value) {
  const InputSpec* spec = find_input(run.procedure, name);
  if (spec == nullptr) return unknown_input_answer(run.procedure, name);
  // An empty type counts as a number. A record run from expressions accepts just numbers and
  // choices; the other types are passed on to native procedures alone.
  if (spec->type.empty() || spec->type == "number") return take_number(run, *spec, name, value);
  if (spec->type == "choice" || run.procedure.native) return take_typed(run, *spec, name, value);
  return answer_with_status(kInvalidInput,
                            name + ": a " + spec->type + " input is not supported by this build.");
}

std::optional<Answer> missing_inputs_answer(const Run& run) {
  std::string symbols;
  std::string meanings;
  for (const InputSpec& input : run.procedure.inputs) {
    // args is asked rather than numbers, so that a given choice or text counts as present too.
    // Optional inputs are passed over.
    if (!input.required || run.args.find(input.symbol) != run.args.end()) continue;
    // symbols and meanings grow in step, so one test serves both separators: missing a and b are
    // listed as "a, b", with their meanings in brackets parted by a semicolon.
    if (!symbols.empty()) {
      symbols += ", ";
      meanings += "; ";
    }
    symbols += input.symbol;
    meanings += input.meaning;
  }
  if (symbols.empty()) return std::nullopt;
  return answer_with_status(kNeedsInput, run.procedure.key + " needs " + symbols + " (" + meanings +
                                             "). Example: " + run.procedure.structured_example + ".");
}

std::optional<Answer> fractional_integer_answer(const Run& run, const SiValues& si) {
  for (const InputSpec& input : run.procedure.inputs) {
    if (input.kind != "integer") continue;
    const auto found = run.numbers.find(input.symbol);
    if (found == run.numbers.end()) continue;
    const double x = found->second;
    // The test runs on the value already read: 3.0 passes, 3.5 is refused. NaN is tested first by
    // name, and an integer input that was not given has been skipped above.
    if (std::isnan(x) || std::trunc(x) != x)
      return refusal_answer(run.procedure, si, input.symbol + " must be a whole number");
  }
  return std::nullopt;
}

// Of the dispatcher's outcomes, a refusal is passed to the user with the SI values, while a
// declined call, like a pack without a dispatcher, is an internal error because the record
// promised a native procedure.
Answer run_native(Run& run, const SiValues& si) {
  if (run.pack.dispatch == nullptr) return internal_error_answer();
  ProcedureOutcome outcome = run.pack.dispatch(run.procedure.key, run.args);
  if (const auto* refused = std::get_if<ProcedureRefused>(&outcome))
    return refusal_answer(run.procedure, si, refused->message);
  if (std::holds_alternative<ProcedureDeclined>(outcome)) return internal_error_answer();
  const auto& done = std::get<ProcedureDone>(outcome);
  return finish_answer(run.procedure, attach_output_units(done.items, run.procedure, run.pack), si, run.order,
                       run.numbers, run.texts, run.pack, done.residual);
}

// A tree's value as a real number: the real part when the imaginary part is negligible beside
// it, otherwise (and when the evaluation fails) NaN.
double real_value(const ExprTree& tree, const SymbolValues& values) {
  const tree::TreeOr<tree::Complex> v = tree::eval_expr(tree, values);
  // The limit scales with the real part but does not fall below 1e-12: beside a real part of 5 an
  // imaginary part up to 5e-12 is dropped, beside 0.001 one up to 1e-12.
  if (!v.ok() || std::fabs(v.value().im) > std::max(std::fabs(v.value().re), 1.0) * 1e-12)
    return std::nan("");
  return v.value().re;
}

bool condition_holds(const ConditionSpec& condition, const SymbolValues& values) {
  // The condition is kept as a difference compared with zero. When it has no real value v is NaN,
  // which makes each of these comparisons false, so the condition counts as not holding. An
  // unknown operator also counts as not holding.
  const double v = real_value(condition.diff, values);
  if (condition.op == ">") return v > 0.0;
  if (condition.op == "<") return v < 0.0;
  if (condition.op == ">=") return v >= 0.0;
  if (condition.op == "<=") return v <= 0.0;
  // Values that should be equal can differ by rounding, so a difference of 1e-12 or less counts as
  // equality here, whereas the ordering operators compare with exact zero.
  if (condition.op == "!=") return std::fabs(v) > 1e-12;
  return false;
}

std::optional<Answer> failed_condition_answer(const Run& run, const SiValues& si) {
  for (const ConditionSpec& condition : run.procedure.conditions)
    if (!condition_holds(condition, run.numbers))
      return refusal_answer(run.procedure, si,
                            "the condition " + condition.text + " does not hold for these inputs");
  return std::nullopt;
}

// One output computed from its expression: its item, or the answer that ends the run.
std::variant<OutputValue, Answer> output_from_expression(const Run& run, const SiValues& si,
                                                         const OutputSpec& output) {
  // A missing expression, a failed evaluation or a non-finite value is an internal error, while a
  // clearly complex value is a refusal that the user can answer with other inputs.
  if (!output.expr) return internal_error_answer();
  const tree::TreeOr<tree::Complex> evaluated = tree::eval_expr(*output.expr, run.numbers);
  if (!evaluated.ok()) return internal_error_answer();
  const tree::Complex v = evaluated.value();
  if (!std::isfinite(v.re) || !std::isfinite(v.im)) return internal_error_answer();
  if (std::fabs(v.im) > std::max(std::fabs(v.re), 1.0) * 1e-12)
    return refusal_answer(run.procedure, si, output.symbol + " has no real value for these inputs");
  // The value is finite here, so this branch sees zero and subnormal numbers. They are refused
  // only when the expression's estimated decimal exponent is known, finite and below -307, for
  // example -320; otherwise a zero goes through as a result.
  if (!std::isnormal(v.re)) {
    const std::optional<double> decades = tree::expr_is_well_conditioned(*output.expr, run.numbers);
    if (decades && std::isfinite(*decades) && *decades < -307.0)
      return refusal_answer(run.procedure, si,
                            "with these inputs, " + output.symbol + " comes out at about 1e" +
                                floor_text(*decades) +
                                ", smaller than the smallest number this program can represent (about "
                                "1e-308): it is effectively zero");
  }
  // Adding 0.0 turns a negative zero into a plain zero and leaves other values unchanged.
  return OutputValue{output.symbol, rt::value_to_output(rt::PyValue::from_float(v.re + 0.0)),
                     kind_unit_text(run.pack, output.kind)};
}

// The largest relative error of the record's equations with the outputs put in.
double equations_residual(const Run& run, const std::vector<OutputValue>& items) {
  // The copy leaves the run's inputs as they were, since finish_answer still echoes them. An
  // output with the name of an input replaces that input in the copy.
  SymbolValues values = run.numbers;
  for (const OutputValue& item : items) {
    const std::optional<double> x = item.value.to_double();
    values.insert_or_assign(item.name, x && std::isfinite(*x) ? *x : std::nan(""));
  }
  double residual = 0.0;
  for (const EquationSpec& equation : run.procedure.equations) {
    const tree::TreeOr<tree::Complex> lhs = tree::eval_expr(equation.lhs, values);
    const tree::TreeOr<tree::Complex> rhs = tree::eval_expr(equation.rhs, values);
    // An equation that cannot be evaluated gives infinity, which is above any limit, so
    // finish_answer withholds the result.
    if (!lhs.ok() || !rhs.ok()) return std::numeric_limits<double>::infinity();
    const double l = tree::magnitude(lhs.value());
    const double r = tree::magnitude(rhs.value());
    const tree::Complex difference{lhs.value().re - rhs.value().re, lhs.value().im - rhs.value().im};
    // The error is relative for large sides and absolute for small ones: sides of 1000 that differ
    // by 1e-6 give 1e-6 / 2000 = 5e-10, while sides of 0.1 are divided by 1. The floor of 1 also
    // prevents a division by zero.
    const double error = tree::magnitude(difference) / std::max(l + r, 1.0);
    if (error > residual) residual = error;
  }
  return residual;
}

Answer run_from_expressions(const Run& run, const SiValues& si) {
  std::vector<OutputValue> items;
  // Each expression sees the inputs alone, not outputs computed before it, so the order of outputs
  // affects just their listing and which refusal comes first.
  for (const OutputSpec& output : run.procedure.outputs) {
    std::variant<OutputValue, Answer> item = output_from_expression(run, si, output);
    if (Answer* refused = std::get_if<Answer>(&item)) return std::move(*refused);
    items.push_back(std::move(std::get<OutputValue>(item)));
  }
  // The residual reads items, so it is computed before they are moved into the answer.
  const double residual = equations_residual(run, items);
  return finish_answer(run.procedure, std::move(items), si, run.order, run.numbers, run.texts, run.pack,
                       residual);
}

}  // namespace

Answer run_capability(const Pack& pack, std::string_view key, const RequestInputs& inputs,
                      const std::optional<std::string>& /*target*/) {
  const ProcedureSpec* procedure = find_procedure(pack.procedures, key);
  if (procedure == nullptr)
    return answer_with_status(kInvalidInput, "unknown capability '" + text::echo(key) + "'");
  Run run{pack, *procedure, {}, {}, {}, {}};
  // The first refused input ends the run, so a bad value is reported before a missing one.
  for (const auto& [name, value] : inputs)
    if (std::optional<Answer> refused = take_input(run, name, value)) return std::move(*refused);
  if (std::optional<Answer> missing = missing_inputs_answer(run)) return std::move(*missing);
  // si lists the numbers in request order and is built before the next checks, because their
  // refusals carry it. Texts and choices have no place in it.
  SiValues si;
  si.reserve(run.order.size());
  for (const std::string& name : run.order) si.emplace_back(name, run.numbers[name]);
  if (std::optional<Answer> refused = fractional_integer_answer(run, si)) return std::move(*refused);
  if (std::optional<Answer> refused = failed_condition_answer(run, si)) return std::move(*refused);
  return procedure->native ? run_native(run, si) : run_from_expressions(run, si);
}

}  // namespace ob::core
