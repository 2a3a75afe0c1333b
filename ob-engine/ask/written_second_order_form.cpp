#include "ask/written_second_order_form.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ask/polynomial_ratio.h"
#include "ask/symbol_spelling.h"
#include "ask/value_words.h"
#include "ask/written_keywords.h"
#include "ask/written_model_forms.h"
#include "runtime/convert.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The page's inputs the form gives: its damping ratio (never a desired one, a design target), its
// natural frequency and its DC gain, each null where the page takes none.
struct SecondOrderInputs {
  const core::InputSpec* zeta;
  const core::InputSpec* wn;
  const core::InputSpec* gain;
};

SecondOrderInputs second_order_inputs(const core::ProcedureSpec& procedure) {
  return {
      sole_number_input(procedure, [](const auto& i) { return i.meaning.starts_with("damping ratio"); }),
      sole_number_input(procedure, [](const auto& i) { return i.meaning.starts_with("natural frequency"); }),
      model_gain_input(procedure)};
}

// The numbers of b/(s^2 + a1 s + a0), and the tokens it spans.
struct StandardForm {
  rt::Rational b, a1, a0;
  std::size_t end;  // one past its last token
};

// "b/(s^2 + a1 s + a0)" written from `t` with a number for b and the denominator as a sum: a zero,
// a factored or scaled denominator ("4/((s + 1)(s + 4))", "8/(2s^2 + 4s + 8)") or another order is
// another writing, and a1 < 0 or a0 <= 0 no damped system.
std::optional<StandardForm> standard_form_at(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].kind != TokenKind::Number || t + 2 >= tokens.size() || tokens[t + 1].text != "/")
    return std::nullopt;
  const std::optional<std::size_t> close = closing_bracket(tokens, t + 2);
  if (!close || tokens[t + 2].text != "(") return std::nullopt;
  if (std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(t + 3),
                  tokens.begin() + static_cast<std::ptrdiff_t>(*close),
                  [](const Token& k) { return k.text == "("; }))
    return std::nullopt;
  const std::optional<PolynomialRatio> ratio = read_polynomial_ratio(tokens.subspan(t, *close + 1 - t));
  if (!ratio || !ratio->written_as_ratio || ratio->variable != 's' || ratio->num.size() != 1 ||
      ratio->den.size() != 3 || ratio->den[0] != 1 || ratio->den[1] < 0 || ratio->den[2] <= 0)
    return std::nullopt;
  return StandardForm{ratio->num[0], ratio->den[1], ratio->den[2], *close + 1};
}

// The symbol of one of the inputs the form gives, written outside its tokens and outside the
// capability's keywords ("wb from zeta and wn"): a value of it the question writes beside the form
// ("4/(s^2 + 2s + 4) with zeta = 0.6").
const core::InputSpec* form_input_named_outside(const Binding& b, const SecondOrderInputs& inputs,
                                                std::size_t start, std::size_t end) {
  const auto keywords = written_keywords(b.procedure, b.tokens);
  const auto in_keyword = [&](std::size_t t) {
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const auto& range) { return range.first <= t && t < range.second; });
  };
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    if ((t >= start && t < end) || b.tokens[t].kind != TokenKind::Word || in_keyword(t)) continue;
    for (const core::InputSpec* input : {inputs.zeta, inputs.wn, inputs.gain})
      if (input != nullptr && names_symbol(input->symbol, b.tokens[t].lower)) return input;
  }
  return nullptr;
}

// Why the form written from `start` to `end` gives no values; nothing when it gives them.
std::optional<std::string> second_order_doubt(const Binding& b, const SecondOrderInputs& inputs,
                                              const StandardForm& form, std::size_t start, std::size_t end) {
  const std::string text = written_text(b.tokens, start, end);
  const WrittenName name = written_name(b.tokens, start);
  if (writes_open_loop(b.tokens) || name.name == "L")
    return fill(
        "'{}' is written as an open loop; this capability takes the closed loop's damping ratio and "
        "natural frequency",
        {text});
  if (!name.name.empty() && !is_one_of(name.name, {"G", "T", "H", "P"}))
    return fill("'{}' is written for {}, not for the system this capability describes", {text, name.name});
  // A second system written beside the first ("4/(s^2 + 2s + 4) or 9/(s^2 + 3s + 9)") leaves the
  // page's one system untold.
  if (b.reading.from_standard_form)
    return fill("'{}' is a second system beside the one written before it", {text});
  if (const core::InputSpec* named = form_input_named_outside(b, inputs, name.start, end))
    return fill("'{}' is not read as {} where the question writes {} beside it",
                {text, inputs.wn == nullptr ? "zeta" : "zeta and wn", named->symbol});
  if (inputs.gain == nullptr && form.b != form.a0)
    return fill("'{}' has a DC gain other than 1, which this capability does not take", {text});
  return std::nullopt;
}

void bind_form_value(Binding& b, const core::InputSpec* input, double value) {
  if (input != nullptr) b.bind(input->symbol, core::InputValue::floating(value));
}

// The form written whole from `t` binds the page's inputs, or is doubted; one past its tokens, or
// `t` when none is written there.
std::size_t take_second_order_form_at(Binding& b, const SecondOrderInputs& inputs, std::size_t t) {
  const std::optional<StandardForm> form = standard_form_at(b.tokens, t);
  if (!form || !form_stands_alone(b.tokens, t, form->end) ||
      std::any_of(b.used.begin() + static_cast<std::ptrdiff_t>(t),
                  b.used.begin() + static_cast<std::ptrdiff_t>(form->end), [](bool used) { return used; }))
    return t;
  const std::size_t start = written_name(b.tokens, t).start;
  b.take(start, form->end);
  if (const std::optional<std::string> doubt = second_order_doubt(b, inputs, *form, t, form->end)) {
    b.doubt(*doubt);
    return form->end;
  }
  const std::optional<double> wn = nearest_root(form->a0);
  const std::optional<double> zeta = nearest_root(form->a1 * form->a1 / (4 * form->a0));
  if (!wn || (!zeta && form->a1 != 0)) {
    b.doubt(fill("'{}' gives a natural frequency beyond the numbers this reader holds",
                 {written_text(b.tokens, t, form->end)}));
    return form->end;
  }
  bind_form_value(b, inputs.wn, *wn);
  bind_form_value(b, inputs.zeta, zeta.value_or(0.0));
  bind_form_value(b, inputs.gain, rt::rational_to_double_nearest(form->b / form->a0));
  b.reading.from_standard_form = true;
  return form->end;
}

// The square of the point half-way between two doubles, exactly.
rt::Rational squared_midpoint(double x, double y) {
  const rt::Rational mid = (rt::Rational(x) + rt::Rational(y)) / 2;
  return mid * mid;
}

}  // namespace

std::optional<double> nearest_root(const rt::Rational& r) {
  if (r <= 0) return std::nullopt;
  if (mpz_perfect_square_p(r.get_num_mpz_t()) != 0 && mpz_perfect_square_p(r.get_den_mpz_t()) != 0) {
    mpz_class num;
    mpz_class den;
    mpz_sqrt(num.get_mpz_t(), r.get_num_mpz_t());
    mpz_sqrt(den.get_mpz_t(), r.get_den_mpz_t());
    const double root = rt::rational_to_double_nearest(rt::Rational(num, den));
    return std::isfinite(root) && root > 0 ? std::optional<double>(root) : std::nullopt;
  }
  // A root from 128 bits, truncated to a double, is within an ulp: step to the double whose
  // half-way points to its neighbours hold √r (never on one, √r being irrational).
  const mpf_class root = sqrt(mpf_class(r, 128));
  double x = root.get_d();
  if (!std::isfinite(x) || x <= 0) return std::nullopt;
  for (int step = 0; step < 4; ++step) {
    const double above = std::nextafter(x, std::numeric_limits<double>::infinity());
    const double below = std::nextafter(x, 0.0);
    if (std::isfinite(above) && r > squared_midpoint(x, above))
      x = above;
    else if (below > 0 && r < squared_midpoint(below, x))
      x = below;
    else
      break;
  }
  return x;
}

void take_written_second_order_forms(Binding& b) {
  const SecondOrderInputs inputs = second_order_inputs(b.procedure);
  if (inputs.zeta == nullptr) return;
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    if (const std::size_t end = b.used[t] ? t : take_second_order_form_at(b, inputs, t); end > t) t = end - 1;
}

}  // namespace ob::ask
