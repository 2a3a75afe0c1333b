#include "numerics/aberth_sweep_on_doubles.h"

#include <cstdint>
#include <vector>

#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::ComplexPair;

// The floats of a list; nothing when an item is of another kind.
std::optional<std::vector<double>> float_items(const rt::PyValue& list) {
  if (!list.is(rt::Kind::List)) return std::nullopt;
  std::vector<double> values;
  values.reserve(list.as_list().size());
  for (const rt::PyValue& item : list.as_list()) {
    if (!item.is(rt::Kind::Float)) return std::nullopt;
    values.push_back(item.as_float());
  }
  return values;
}

std::optional<std::vector<ComplexPair>> complex_items(const rt::ValueList& items) {
  std::vector<ComplexPair> values;
  values.reserve(items.size());
  for (const rt::PyValue& item : items) {
    if (!item.is(rt::Kind::Complex)) return std::nullopt;
    values.emplace_back(item.real(), item.imag());
  }
  return values;
}

struct Correction {
  bool failed = false;
  std::optional<double> relative;  // none for a skipped estimate
  static Correction failure() { return {true, std::nullopt}; }
};

bool is_zero(ComplexPair z) {
  return z.first == 0.0 && z.second == 0.0;
}

// max(x, y) of two floats as the builtin decides it: y only when x < y.
double larger(double x, double y) {
  return x < y ? y : x;
}

// The sweep's arithmetic, counting the work steps the runtime's operations would take.
class DoubleSweep {
 public:
  DoubleSweep(const std::vector<double>& a, const std::vector<double>& da) : a_(a), da_(da) {}

  // Horner's rule from 0 * z, one product and one sum per coefficient.
  ComplexPair evaluate(const std::vector<double>& p, ComplexPair z) {
    ComplexPair acc = rt::complex_product({0.0, 0.0}, z);
    for (double c : p) acc = rt::complex_sum(rt::complex_product(acc, z), {c, 0.0});
    steps_ += 1 + 2 * p.size();
    return acc;
  }

  std::optional<ComplexPair> newton_quotient(ComplexPair pz, ComplexPair z) {
    const ComplexPair dpz = evaluate(da_, z);
    ++steps_;
    if (is_zero(dpz)) return rt::complex_product(pz, {0.001, 0.0});
    return quotient(pz, dpz);
  }

  std::optional<ComplexPair> reciprocal_distances(const std::vector<ComplexPair>& z, std::size_t i) {
    ComplexPair s{0.0, 0.0};
    for (std::size_t j = 0; j < z.size(); ++j) {
      if (j == i || z[j] == z[i]) continue;
      const std::optional<ComplexPair> reciprocal = quotient({1.0, 0.0}, rt::complex_difference(z[i], z[j]));
      if (!reciprocal) return std::nullopt;
      s = rt::complex_sum(s, *reciprocal);
      steps_ += 3;
    }
    return s;
  }

  // Corrects z[i]: its relative step, none when p(z[i]) is already zero (the estimate is
  // skipped), failed where the runtime would fail.
  Correction correct(std::vector<ComplexPair>& z, std::size_t i) {
    const ComplexPair pz = evaluate(a_, z[i]);
    if (is_zero(pz)) return {};
    const std::optional<ComplexPair> w = newton_quotient(pz, z[i]);
    if (!w) return Correction::failure();
    const std::optional<ComplexPair> s = reciprocal_distances(z, i);
    if (!s) return Correction::failure();
    const ComplexPair deflation = rt::complex_difference({1.0, 0.0}, rt::complex_product(*w, *s));
    const std::optional<ComplexPair> step = quotient(*w, deflation);
    if (!step) return Correction::failure();
    z[i] = rt::complex_difference(z[i], *step);
    const rt::Result<double> step_size = rt::complex_magnitude(step->first, step->second);
    const rt::Result<double> size = rt::complex_magnitude(z[i].first, z[i].second);
    if (!step_size.ok() || !size.ok()) return Correction::failure();
    steps_ += 6;  // w * s, 1 - ws, w / deflation, z - step, max(1.0, size), the quotient below
    return {false, step_size.value() / larger(1.0, size.value())};
  }

  std::uint64_t steps() const { return steps_; }
  void count_comparison() { ++steps_; }

 private:
  static std::optional<ComplexPair> quotient(ComplexPair x, ComplexPair y) {
    rt::Result<ComplexPair> q = rt::complex_quotient(x, y);
    if (!q.ok()) return std::nullopt;
    return q.value();
  }

  const std::vector<double>& a_;
  const std::vector<double>& da_;
  std::uint64_t steps_ = 0;
};

}  // namespace

std::optional<AberthOnDoubles> AberthOnDoubles::of(const rt::PyValue& a, const rt::PyValue& da) {
  std::optional<std::vector<double>> a_values = float_items(a);
  std::optional<std::vector<double>> da_values = float_items(da);
  if (!a_values || !da_values) return std::nullopt;
  return AberthOnDoubles(std::move(*a_values), std::move(*da_values));
}

std::optional<rt::PyValue> AberthOnDoubles::sweep(rt::ValueList& z) const {
  std::optional<std::vector<ComplexPair>> estimates = complex_items(z);
  if (!estimates) return std::nullopt;
  DoubleSweep sweep(a_, da_);
  double largest = 0.0;
  for (std::size_t i = 0; i < estimates->size(); ++i) {
    const Correction correction = sweep.correct(*estimates, i);
    if (correction.failed) return std::nullopt;
    if (!correction.relative) continue;
    largest = larger(largest, *correction.relative);
    sweep.count_comparison();
  }
  if (!rt::charge_steps_within_limit(sweep.steps())) return std::nullopt;
  for (std::size_t i = 0; i < z.size(); ++i) z[i] = rt::PyValue::from_complex((*estimates)[i].first, (*estimates)[i].second);
  return rt::PyValue::from_float(largest);
}

}  // namespace ob::control
