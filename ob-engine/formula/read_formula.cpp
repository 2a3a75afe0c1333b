/*
 * Takes a formula's text through normalising, tokenizing, parsing and conversion to a symbolic
 * expression, stopping at the first stage that refuses. Size limits stand before the costlier work
 * they guard, and every refusal becomes a message for the user.
 */
#include "formula/read_formula.h"

#include <optional>
#include <vector>

#include "formula/formula_conversion.h"
#include "formula/formula_normalise.h"
#include "formula/formula_parser.h"
#include "formula/formula_tokens.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::formula {
namespace {

// Trees this large are refused before any symbolic work (a sum of 40 x's is 158).
constexpr std::size_t kMaxFormulaTreeSize = 160;

std::string too_complex() {
  return "the expression is too complex";
}

std::string too_long() {
  return "the expression is longer than " + std::to_string(kMaxFormulaChars) + " characters";
}

}  // namespace

base::Expected<sym::Expr, std::string> read_formula(std::string_view text) {
  // The limit counts code points, not bytes, so accented letters cost no more than plain ones.
  if (ob::text::code_point_count(text) > kMaxFormulaChars) return too_long();
  const std::optional<std::string> normal = normalise_formula_text(text);
  if (!normal) return std::string(kMissingOrTooLong);
  // Quotes the text as given, not its normalised form, and serves both tokenizer and parser
  // failures.
  const std::string unreadable = "cannot read the expression " + rt::str_repr(ob::text::echo(text));
  const std::optional<std::vector<FormulaToken>> tokens = tokenize_formula(*normal);
  if (!tokens) return unreadable;
  base::Expected<FormulaNode, ParseFailure> tree = parse_formula(*tokens);
  if (!tree.ok()) return tree.error() == ParseFailure::TooComplex ? too_complex() : unreadable;
  // A size of 160 is itself refused; 159 is the largest that passes.
  if (node_size(tree.value()) >= kMaxFormulaTreeSize) return too_complex();
  OB_TRY(sym::Expr expr, formula_to_sym(tree.value(), text));
  if (expr_has_undefined(expr)) return std::string("the expression is undefined");
  return expr;
}

}  // namespace ob::formula
