/*
 * Solves a relation for its target by trying the solved forms in turn and collecting what they
 * give in one shared Search. A form starts from a finite value, moves to the expression with the
 * smallest error, is polished against the residual, and then either joins the accepted values, is
 * noted as a reason for failure, or is dropped silently. Once the forms are done, the accepted
 * values and noted reasons are ranked into one answer or one failure. The residual test that
 * admits a value here can also be called on its own with a full set of values.
 */
#include "core/relation_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/relation_symbols.h"
#include "expr_tree/expr_tree_error.h"
#include "expr_tree/expr_tree_reliability.h"

namespace ob::core {
namespace {

using tree::BoundedValue;
using tree::Complex;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr int kMaxNewtonSteps = 6;
// Decimal exponents beyond which a value cannot be a double.
constexpr double kLargestExponent = 307.0;
constexpr double kSmallestExponent = -307.0;

// Any sign text other than these two forbids nothing. Zero is allowed for "nonnegative" but not
// for "positive", and NaN passes both, so finiteness has to be checked elsewhere.
bool sign_forbids(std::string_view sign, double x) {
  return (sign == "nonnegative" && x < 0.0) || (sign == "positive" && x <= 0.0);
}

bool is_finite(Complex z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}

std::optional<Complex> finite_value(const ExprTree& tree, const SymbolValues& values) {
  const tree::TreeOr<Complex> v = tree::eval_expr(tree, values);
  if (!v.ok() || !is_finite(v.value())) return std::nullopt;
  return v.value();
}

// What one call has found so far, across the forms.
struct Search {
  // The references and views point at the caller's arguments, so a Search must not outlive the
  // call that built it.
  const RelationSpec& relation;
  std::string_view target;
  std::string_view sign;
  const SymbolValues& values;
  std::vector<SolvedValue> accepted;
  // Values that broke the target's sign, reported only if no form leaves a stronger result.
  std::vector<double> rejected;
  std::optional<double> out_of_range;                             // the last decimal exponent recorded
  std::optional<std::pair<double, double>> impossible_magnitude;  // sign, exponent
  bool unreliable = false;
};

// The expression a form is evaluated by, and its value.
struct Current {
  const ExprTree* tree;
  Complex value;
};

// The first of the trees that is reliable at the values (and, when asked, evaluates finite).
const ExprTree* first_reliable(const FormSpec& form, const Search& search, bool with_form) {
  if (with_form && tree::expr_is_reliable(form.form, search.values)) return &form.form;
  for (const ExprTree& variant : form.variants)
    if (tree::expr_is_reliable(variant, search.values)) return &variant;
  return nullptr;
}

// No expression has a finite value: its structure may still tell its magnitude and sign.
void analyse_magnitude(const FormSpec& form, Search& search) {
  // Reached when the form, its alternative and its variants gave no finite value. A reliable tree
  // is needed first, because the magnitude and sign read from an unreliable one would mean
  // nothing.
  const ExprTree* tree = first_reliable(form, search, true);
  if (tree == nullptr) {
    if (tree::expr_has_log1p(form.form)) search.unreliable = true;
    return;
  }
  const std::optional<double> decades = tree::expr_is_well_conditioned(*tree, search.values);
  // Written as a negated comparison so that NaN also leaves here. An exponent of 400 goes on to
  // the sign check, while 200 records nothing because overflow is then not the explanation.
  if (!decades || !(*decades > kLargestExponent)) return;
  const std::optional<double> sign = tree::expr_sign(*tree, search.values);
  if (!sign)
    search.unreliable = true;
  else if (sign_forbids(search.sign, *sign))
    search.impossible_magnitude = std::make_pair(*sign, *decades);
  else
    search.out_of_range = *decades;
}

std::optional<Current> starting_expression(const FormSpec& form, Search& search) {
  const tree::TreeOr<Complex> v = tree::eval_expr(form.form, search.values);
  // An evaluation error in the main form ends this form at once. The alternative and the variants
  // are tried only when the main form evaluates to something that is not finite.
  if (!v.ok()) return std::nullopt;
  if (is_finite(v.value())) return Current{&form.form, v.value()};
  if (form.alt)
    if (const std::optional<Complex> alt = finite_value(*form.alt, search.values))
      return Current{&*form.alt, *alt};
  for (const ExprTree& variant : form.variants)
    if (const std::optional<Complex> value = finite_value(variant, search.values))
      return Current{&variant, *value};
  analyse_magnitude(form, search);
  return std::nullopt;
}

double relative_error(double bound, Complex value) {
  const double size = tree::magnitude(value);
  // A zero value counts as infinitely uncertain, so a nonzero variant with a finite bound
  // displaces it.
  return size == 0.0 ? kInfinity : bound / size;
}

// Among the equivalent expressions, the one whose rounding error is least against its value.
void choose_least_error(const FormSpec& form, const Search& search, Current& current) {
  for (const ExprTree& variant : form.variants) {
    const tree::TreeOr<BoundedValue> candidate = tree::eval_expr_with_error(variant, search.values);
    // Evaluated again in the loop because current may have changed on an earlier pass. For values
    // near 2, a variant with bound 1e-15 (relative 5e-16) replaces one with bound 1e-10 (relative
    // 5e-11). The comparison is strict, so ties keep the present choice.
    const tree::TreeOr<BoundedValue> present = tree::eval_expr_with_error(*current.tree, search.values);
    if (!candidate.ok() || !present.ok()) continue;
    const Complex value = candidate.value().value;
    if (!is_finite(value) || !(tree::magnitude(value) > 0.0)) continue;
    if (relative_error(candidate.value().bound, value) < relative_error(present.value().bound, current.value))
      current = Current{&variant, value};
  }
}

void prefer_reliable(const FormSpec& form, const Search& search, Current& current) {
  // Runs after the least-error choice and overrules it: a reliable variant is taken even if its
  // error bound is larger. If no variant is both reliable and finite, current stays as it is.
  if (tree::expr_is_reliable(*current.tree, search.values)) return;
  for (const ExprTree& variant : form.variants) {
    if (!tree::expr_is_reliable(variant, search.values)) continue;
    if (const std::optional<Complex> value = finite_value(variant, search.values)) {
      current = Current{&variant, *value};
      return;
    }
  }
}

bool below_normal_range(std::optional<double> decades) {
  return decades && *decades < kSmallestExponent;
}

// A value of exactly 0: true when the form may go on with it, false when a flag was set.
bool zero_may_stand(const FormSpec& form, Search& search, const Current& current) {
  // An unreliable expression with log1p can yield 0 through lost digits, so its zero needs a
  // reliable expression to back it. Without one the result is unreliable. For a positive target
  // zero cannot be the answer, so the reliable expression's exponent decides between underflow and
  // unreliability.
  if (!tree::expr_is_reliable(*current.tree, search.values) && tree::expr_has_log1p(*current.tree)) {
    const ExprTree* reliable = first_reliable(form, search, true);
    if (reliable == nullptr) {
      search.unreliable = true;
      return false;
    }
    if (search.sign == "positive") {
      const std::optional<double> decades = tree::expr_is_well_conditioned(*reliable, search.values);
      if (below_normal_range(decades))
        search.out_of_range = *decades;
      else
        search.unreliable = true;
      return false;
    }
  }
  // This covers zeros not settled above. A positive target with exponent -320 is reported as out
  // of range; otherwise the zero goes on, and try_form still rejects it if the sign is "positive".
  const std::optional<double> decades = tree::expr_is_well_conditioned(*current.tree, search.values);
  if (search.sign == "positive" && below_normal_range(decades)) {
    search.out_of_range = *decades;
    return false;
  }
  return true;
}

struct Polished {
  double x;
  double bound;  // the Newton bound
};

// A few Newton steps on the relation's residual with the target as the unknown.
Polished polish(const Search& search, double start) {
  const auto residual = [&](double t) {
    return tree::eval_terms_at(search.relation.residual_terms, search.values, search.target, t);
  };
  // Returned whenever the residual cannot be evaluated, even after some good steps: the unpolished
  // start, with an infinite bound so that only the rounding bound counts. A start of 0 is never
  // polished.
  const Polished discarded{start, kInfinity};
  std::optional<tree::RealSum> r = start == 0.0 ? std::nullopt : residual(start);
  if (!r) return discarded;
  double x = start;
  double slope = std::nan("");
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    // The slope is a central difference whose step scales with x: at x = 2 it is 2e-7. The floor
    // of 1e-300 keeps the step from vanishing for tiny x.
    const double h = std::max(std::fabs(x), 1e-300) * 1e-7;
    const std::optional<tree::RealSum> above = residual(x + h);
    const std::optional<tree::RealSum> below = residual(x - h);
    if (!above || !below) return discarded;
    slope = (above->sum - below->sum) / (2.0 * h);
    // Stops once the residual is within twice its own rounding bound, since further steps would
    // chase noise, or when the slope cannot be divided by.
    if (r->sum == 0.0 || 2.0 * r->bound >= std::fabs(r->sum) || slope == 0.0 || !std::isfinite(slope)) break;
    const double next = x - r->sum / slope;
    // A step over a thousandth of x is refused, so polishing cannot wander to another root. With
    // residual x*x - 4 and start 2.001, the step is about 0.00099975, under the limit of 0.002001,
    // and x becomes about 2.00000025.
    if (!std::isfinite(next) || std::fabs(next - x) > std::max(std::fabs(x), 1e-300) * 1e-3) break;
    const std::optional<tree::RealSum> at_next = residual(next);
    if (!at_next) return discarded;
    // A step that does not shrink the residual is thrown away and the previous x kept.
    if (std::fabs(at_next->sum) >= std::fabs(r->sum)) break;
    x = next;
    r = at_next;
  }
  // Turns the remaining residual and its rounding bound into an error in x by dividing by the
  // slope: (1e-15 + 3e-15) / 4 gives 1e-15.
  const double bound =
      slope == 0.0 || !std::isfinite(slope) ? kInfinity : (r->bound + std::fabs(r->sum)) / std::fabs(slope);
  return Polished{x, bound};
}

double rounding_bound(const Current& current, const Search& search) {
  const tree::TreeOr<BoundedValue> v = tree::eval_expr_with_error(*current.tree, search.values);
  return v.ok() ? v.value().bound : kInfinity;
}

bool consistent(const Search& search, double x) {
  // Works on a copy, so the caller's values stay untouched, and overwrites the target if it is
  // already there. A residual that cannot be evaluated counts as inconsistent.
  SymbolValues trial = search.values;
  trial.insert_or_assign(std::string(search.target), x);
  const std::optional<RelativeResidual> residual = relation_residual(search.relation, trial);
  return residual && passes_residual_test(*residual);
}

bool is_duplicate(const Search& search, double x) {
  return std::any_of(search.accepted.begin(), search.accepted.end(), [&](const SolvedValue& found) {
    // The tolerance is relative above 1 and absolute below it: 3.000001 repeats 3, and 5e-7
    // repeats 2e-7. The value found first is kept.
    return std::fabs(x - found.value) <= std::max(std::fabs(found.value), 1.0) * 1e-6;
  });
}

void try_form(const FormSpec& form, Search& search) {
  std::optional<Current> start = starting_expression(form, search);
  if (!start) return;
  Current current = *start;
  choose_least_error(form, search, current);
  prefer_reliable(form, search, current);
  double x = current.value.re;
  const double y = current.value.im;
  // A nonzero subnormal has already lost precision, so its exponent is recorded instead: 4e-310
  // gives about -309.4. Exact zero has its own check next.
  if (y == 0.0 && std::isfinite(x) && x != 0.0 && std::fabs(x) < kSmallestNormal) {
    search.out_of_range = std::log10(std::fabs(x));
    return;
  }
  if (x == 0.0 && y == 0.0 && !zero_may_stand(form, search, current)) return;
  // An imaginary part up to 1e-9 of the real part, or 1e-9 for small values, is taken as rounding
  // noise. Anything larger means a complex root, which is dropped without a note.
  if (std::fabs(y) > std::max(std::fabs(x), 1.0) * 1e-9) return;
  double newton_bound = kInfinity;
  const tree::TreeOr<BoundedValue> digits = tree::eval_expr_with_error(*current.tree, search.values);
  // With x = 3e-17 and bound 1e-16 the number is all error, so it becomes 0 and skips polishing,
  // which would start from noise.
  if (digits.ok() && x != 0.0 && digits.value().bound >= std::fabs(x)) {
    x = 0.0;  // no digit survives
  } else {
    const Polished polished = polish(search, x);
    x = polished.x;
    newton_bound = polished.bound;
  }
  // Checked after polishing and zeroing, because either can change whether the sign is respected.
  if (sign_forbids(search.sign, x)) {
    search.rejected.push_back(x);
    return;
  }
  if (!consistent(search, x) || is_duplicate(search, x)) return;
  // The tighter of the two bounds is stored; it is infinite when neither could be found.
  search.accepted.push_back(SolvedValue{x, std::fmin(rounding_bound(current, search), newton_bound)});
}

DomainFailure failure(DomainFailureKind kind, std::string_view symbol, std::vector<double> values = {}) {
  return DomainFailure{kind, std::string(symbol), std::move(values), 0.0, 0.0};
}

base::Expected<SolvedValue, DomainFailure> outcome(const Search& search) {
  // The order of these tests is the priority. A single accepted value wins over flags left by
  // other forms, and the failures then run from the most specific to the plain lack of a real
  // value.
  if (search.accepted.size() == 1) {
    const SolvedValue& only = search.accepted.front();
    // An infinite bound means the error is unknown, not that the value is lost, so the value is
    // kept. A value of 1e-12 with bound 3e-12 is lost: it becomes 0, or a failure if the target
    // must be positive.
    if (only.bound < std::fabs(only.value) || !std::isfinite(only.bound)) return only;
    // The value is lost in its own error.
    if (search.sign == "positive") return failure(DomainFailureKind::ImpossibleValues, search.target, {0.0});
    return SolvedValue{0.0, only.bound};
  }
  if (search.accepted.size() > 1) {
    std::vector<double> values;
    for (const SolvedValue& found : search.accepted) values.push_back(found.value);
    return failure(DomainFailureKind::SeveralValues, search.target, std::move(values));
  }
  if (search.out_of_range) {
    DomainFailure out = failure(DomainFailureKind::OutOfRange, search.target);
    out.exponent = *search.out_of_range;
    return out;
  }
  if (search.impossible_magnitude) {
    DomainFailure out = failure(DomainFailureKind::ImpossibleMagnitude, search.target);
    out.sign = search.impossible_magnitude->first;
    out.exponent = search.impossible_magnitude->second;
    return out;
  }
  if (search.unreliable) return failure(DomainFailureKind::Unreliable, search.target);
  if (!search.rejected.empty())
    return failure(DomainFailureKind::ImpossibleValues, search.target, search.rejected);
  return failure(DomainFailureKind::NoRealValue, search.target);
}

}  // namespace

base::Expected<SolvedValue, DomainFailure> solve_form_for_target(const RelationSpec& relation,
                                                                 std::string_view target,
                                                                 const SymbolValues& values) {
  // Given values are checked before any form runs, and the first offender in symbol order is
  // reported. Symbols without a value are skipped, while a value supplied for the target is
  // checked too.
  for (const SymbolSpec& symbol : relation.symbols) {
    const auto given = values.find(symbol.name);
    if (given != values.end() && sign_forbids(symbol.sign, given->second))
      return failure(DomainFailureKind::GivenOutOfRange, symbol.name, {given->second});
  }
  const auto forms = relation.forms.find(std::string(target));
  if (forms == relation.forms.end() || forms->second.empty())
    return failure(DomainFailureKind::NoRealValue, target);
  // A target missing from the relation's symbols gets "any", which forbids no value.
  const SymbolSpec* target_symbol = find_symbol(relation, target);
  Search search{
      relation,     target,       target_symbol != nullptr ? std::string_view(target_symbol->sign) : "any",
      values,       {},           {},
      std::nullopt, std::nullopt, false};
  for (const FormSpec& form : forms->second) try_form(form, search);
  return outcome(search);
}

std::optional<RelativeResidual> relation_residual(const RelationSpec& relation, const SymbolValues& values) {
  Complex sum{0.0, 0.0};
  double magnitudes = 0.0;
  double bounds = 0.0;
  for (const ExprTree& term : relation.residual_terms) {
    const tree::TreeOr<BoundedValue> t = tree::eval_expr_with_error(term, values);
    if (!t.ok() || !is_finite(t.value().value)) return std::nullopt;
    sum = Complex{sum.re + t.value().value.re, sum.im + t.value().value.im};
    magnitudes += tree::magnitude(t.value().value);
    bounds += t.value().bound;
  }
  double bounded = 0.0;
  // These terms add to the scale only, never to the sum, so they can loosen the relative test but
  // not cancel anything.
  for (const ExprTree& term : relation.residual_bounded) {
    const std::optional<Complex> v = finite_value(term, values);
    if (!v) return std::nullopt;
    bounded += tree::magnitude(*v);
  }
  const double scale = std::fmax(magnitudes, bounded);
  // When the terms are all zero there is nothing to divide by, and the relation counts as met
  // exactly.
  if (!(scale > 0.0)) return RelativeResidual{0.0, 0.0};
  // Terms 6 and -6.000000003 leave 3e-9 on a scale of about 12, a relative residual of 2.5e-10.
  return RelativeResidual{tree::magnitude(sum) / scale, bounds / scale};
}

bool passes_residual_test(const RelativeResidual& residual) {
  // The second test lets inexact terms through: residual 3e-8 with bound 1e-8 passes because it is
  // under 4e-8. NaN fails both.
  return residual.residual <= 1e-9 || residual.residual <= 4.0 * residual.bound;
}

}  // namespace ob::core
