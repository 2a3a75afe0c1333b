// ob-engine formula [--diff X | --expand | --integrate X | --subs X=VALUE]... '<text>'
// prints what the formula reader makes of a text (the canonical expression's text, or the
// refusal message), after applying the symbolic functions in the order given

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_steps.h"
#include "formula/read_formula.h"
#include "runtime/methods.h"
#include "runtime/text_forms.h"
#include "subcommand.h"
#include "symbolic/expr_value.h"
#include "symbolic/work_budget.h"

namespace ob::tool {
namespace {

// One symbolic function: the Expr method and its arguments as texts (the substituted value
// is a formula of its own).
struct Step {
  std::string method;
  std::string symbol;
  std::optional<std::string> value;
};

bool is_option(std::string_view word) {
  return word == "--diff" || word == "--expand" || word == "--integrate" || word == "--subs";
}

std::optional<Step> read_step(std::string_view option, Arguments& args) {
  if (option == "--expand") return Step{"expand", {}, {}};
  if (args.empty() || (option != "--diff" && option != "--integrate" && option != "--subs"))
    return std::nullopt;
  std::string argument = args[0];
  args = args.subspan(1);
  if (option != "--subs") return Step{std::string(option.substr(2)), argument, {}};
  const std::size_t equals = argument.find('=');
  if (equals == std::string::npos) return std::nullopt;
  return Step{"subs", argument.substr(0, equals), argument.substr(equals + 1)};
}

// The reader's message, or the text of a runtime failure.
int refuse(const std::string& message) {
  std::cout << message << '\n';
  return 1;
}
std::string failure_text(const rt::PyError& error) {
  return error.message.empty() ? error.debug_text() : error.message;
}

// The step applied to the value, or the message that refuses it: a step by a variable names
// one, and a substitution that meets a pole or an undefined value is refused as the formula
// reader refuses such a text.
base::Expected<rt::PyValue, std::string> apply_step(const Step& step, const rt::PyValue& value) {
  rt::ValueList method_args;
  if (!step.symbol.empty()) {
    OB_TRY(sym::Expr variable, formula::read_formula_variable(step.symbol));
    if (step.value) {
      OB_TRY(sym::Expr replacement, formula::read_formula(*step.value));
      rt::Result<sym::Expr> expr = sym::value_to_expr(value);
      if (!expr.ok()) return failure_text(expr.error());
      OB_TRY(sym::Expr substituted, formula::substitute_formula(expr.value(), variable, replacement));
      return sym::make_expr_value(std::move(substituted));
    }
    method_args.push_back(rt::make_str(variable.symbol_name()));
  }
  rt::PyResult applied = rt::call_method(value, step.method, method_args);
  if (!applied.ok()) return failure_text(applied.error());
  return std::move(applied).value();
}

}  // namespace

int formula_command(Arguments args) {
  std::vector<Step> steps;
  while (args.size() > 1) {
    const std::string_view option = args[0];
    args = args.subspan(1);
    std::optional<Step> step = read_step(option, args);
    if (!step) return kUsageStatus;
    steps.push_back(std::move(*step));
  }
  // An option with nothing after it ("formula --diff") is missing its text, not a formula.
  if (args.size() != 1 || is_option(args[0])) return kUsageStatus;
  // The steps are one request: their symbolic work is bounded together.
  const sym::SymbolicRequest request;
  auto read = formula::read_formula(args[0]);
  if (!read.ok()) return refuse(read.error());
  rt::PyValue value = sym::make_expr_value(std::move(read).value());
  for (const Step& step : steps) {
    base::Expected<rt::PyValue, std::string> applied = apply_step(step, value);
    if (!applied.ok()) return refuse(applied.error());
    value = std::move(applied).value();
  }
  std::cout << rt::value_repr(value) << '\n';
  return 0;
}

}  // namespace ob::tool
