#include "numerics/roots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
#include "framework/runtime_values.h"
#include "numerics/aberth_sweep_on_doubles.h"
#include "numerics/coefficients.h"
#include "runtime/arithmetic.h"
#include "runtime/cmath_module.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"
#include "runtime/power.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

constexpr std::size_t kMaxSweeps = 600;
constexpr int kCleanUpSteps = 3;

// [0.0] * count.
PyResult origin_roots(const PyValue& count) {
  return rt::value_mul(rt::make_list({float_value(0.0)}), count);
}

// R = abs(a[n]) ** (1.0 / n), raised to abs(e) ** 0.5 * 0.5 for each later entry; 1.0 if zero.
PyResult starting_radius(const ValueList& a, const PyValue& n) {
  OB_TRY(PyValue last, rt::builtin_abs(a.back()));
  OB_TRY(PyValue exponent, rt::value_truediv(float_value(1.0), n));
  OB_TRY(PyValue radius, rt::value_pow(last, exponent));
  for (std::size_t k = 1; k < a.size(); ++k) {
    OB_TRY(PyValue size, rt::builtin_abs(a[k]));
    OB_TRY(PyValue root, rt::value_pow(size, float_value(0.5)));
    OB_TRY(PyValue candidate, rt::value_mul(root, float_value(0.5)));
    OB_TRY(radius, max_of(radius, candidate));
  }
  if (is_zero(radius)) radius = float_value(1.0);
  return radius;
}

// R * cmath.exp(1j * (2 * pi * k / n + 0.4)) for k = 0 .. n - 1.
rt::Result<ValueList> starting_points(const PyValue& radius, const PyValue& n) {
  ValueList z;
  for (std::int64_t k = 0; k < n.as_int(); ++k) {
    OB_TRY(PyValue two_pi, rt::value_mul(int_value(2), float_value(3.141592653589793)));
    OB_TRY(PyValue turned, rt::value_mul(two_pi, int_value(k)));
    OB_TRY(PyValue share, rt::value_truediv(turned, n));
    OB_TRY(PyValue angle, rt::value_add(share, float_value(0.4)));
    OB_TRY(PyValue exponent, rt::value_mul(PyValue::from_complex(0.0, 1.0), angle));
    OB_TRY(PyValue unit, rt::cmath_call("exp", exponent));
    OB_TRY(PyValue point, rt::value_mul(radius, unit));
    z.push_back(std::move(point));
  }
  return z;
}

// The Newton quotient p(z) / p'(z), or p(z) * 0.001 where the derivative vanishes.
PyResult newton_quotient(const PyValue& pz, const PyValue& a_derivative, const PyValue& z) {
  OB_TRY(PyValue dpz, coef_eval(a_derivative, z));
  if (!is_zero(dpz)) return rt::value_truediv(pz, dpz);
  return rt::value_mul(pz, float_value(0.001));
}

// The sum of 1.0 / (z[i] - z[j]) over the other estimates, skipping any equal to z[i].
PyResult reciprocal_distances(const ValueList& z, std::size_t i) {
  PyValue s = PyValue::from_complex(0.0, 0.0);
  for (std::size_t j = 0; j < z.size(); ++j) {
    if (j == i || rt::value_eq(z[j], z[i])) continue;
    OB_TRY(PyValue distance, rt::value_sub(z[i], z[j]));
    OB_TRY(PyValue reciprocal, rt::value_truediv(float_value(1.0), distance));
    OB_TRY(s, rt::value_iadd(s, reciprocal));
  }
  return s;
}

// Every estimate's real and imaginary part; nothing when an estimate is not complex.
std::optional<std::vector<rt::ComplexPair>> estimate_pairs(const ValueList& z) {
  std::vector<rt::ComplexPair> pairs;
  pairs.reserve(z.size());
  for (const PyValue& estimate : z) {
    if (!estimate.is(rt::Kind::Complex)) return std::nullopt;
    pairs.emplace_back(estimate.real(), estimate.imag());
  }
  return pairs;
}

ValueList complex_values(const std::vector<rt::ComplexPair>& pairs) {
  ValueList z;
  z.reserve(pairs.size());
  for (const auto& [re, im] : pairs) z.push_back(PyValue::from_complex(re, im));
  return z;
}

// The estimates between the sweeps: as doubles while the sweeps on doubles serve (the runtime
// values are then made only at the end), as runtime values otherwise.
class Estimates {
 public:
  Estimates(ValueList z, bool on_doubles) : values_(std::move(z)), on_doubles_(on_doubles) {}

  // The doubles, taken from the runtime values where these are every one complex; nothing for
  // the runtime path.
  std::vector<rt::ComplexPair>* pairs() {
    if (!pairs_ && on_doubles_) pairs_ = estimate_pairs(values_);
    return pairs_ ? &*pairs_ : nullptr;
  }

  // A copy of the doubles, or nothing when an estimate is not complex.
  std::optional<std::vector<rt::ComplexPair>> as_pairs() const {
    return pairs_ ? pairs_ : estimate_pairs(values_);
  }

  // The runtime values, made from the doubles where those are current.
  ValueList& values() {
    if (pairs_) {
      values_ = complex_values(*pairs_);
      pairs_.reset();
    }
    return values_;
  }

 private:
  ValueList values_;
  bool on_doubles_;
  std::optional<std::vector<rt::ComplexPair>> pairs_;
};

// One Gauss-Seidel sweep of the Aberth correction over every estimate; whether its largest
// relative step is below 1e-17.
rt::Result<bool> aberth_sweep(const PyValue& a, const PyValue& da, std::optional<AberthOnDoubles>& on_doubles,
                              Estimates& estimates) {
  if (std::vector<rt::ComplexPair>* pairs = estimates.pairs()) {
    if (std::optional<bool> settled = on_doubles->sweep(*pairs)) return *settled;
  }
  ValueList& z = estimates.values();
  PyValue largest = float_value(0.0);
  for (std::size_t i = 0; i < z.size(); ++i) {
    OB_TRY(PyValue pz, coef_eval(a, z[i]));
    if (is_zero(pz)) continue;
    OB_TRY(PyValue w, newton_quotient(pz, da, z[i]));
    OB_TRY(PyValue s, reciprocal_distances(z, i));
    OB_TRY(PyValue ws, rt::value_mul(w, s));
    OB_TRY(PyValue deflation, rt::value_sub(int_value(1), ws));
    OB_TRY(PyValue step, rt::value_truediv(w, deflation));
    OB_TRY(z[i], rt::value_sub(z[i], step));
    OB_TRY(PyValue step_size, rt::builtin_abs(step));
    OB_TRY(PyValue size, rt::builtin_abs(z[i]));
    OB_TRY(PyValue scale, max_of(float_value(1.0), size));
    OB_TRY(PyValue relative, rt::value_truediv(step_size, scale));
    OB_TRY(largest, max_of(largest, relative));
  }
  return rt::value_lt(largest, float_value(1e-17));
}

bool same_bits(double x, double y) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

bool same_bits(const std::vector<rt::ComplexPair>& x, const std::vector<rt::ComplexPair>& y) {
  return std::ranges::equal(x, y, [](rt::ComplexPair u, rt::ComplexPair v) {
    return same_bits(u.first, v.first) && same_bits(u.second, v.second);
  });
}

// A hash of the estimates' bits: equal bits give equal hashes.
std::uint64_t bits_hash(const std::vector<rt::ComplexPair>& z) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const auto& [re, im] : z) {
    for (double part : {re, im}) hash = (hash ^ std::bit_cast<std::uint64_t>(part)) * 0x100000001b3u;
  }
  return hash;
}

// The sweeps made so far: the estimates each started from and the work-meter steps each took
// (its settling test included). A sweep depends on nothing but its starting estimates: the
// coefficients are fixed and the largest step starts afresh. So once a start repeats an
// earlier one bit for bit, the sweeps from that earlier one on form a cycle that the remaining
// sweeps would run through again, none of them settling, each with the same steps. The starts
// are kept as plain doubles: the runtime values would cost a list copy per sweep.
class SweepHistory {
 public:
  // The earlier sweep that started from z; otherwise z is recorded as the next sweep's start.
  // A start with an estimate that is not complex is recorded empty: it matches no later one,
  // and no cycle passes through it, since a corrected estimate is always complex.
  std::optional<std::size_t> earlier_start(std::optional<std::vector<rt::ComplexPair>> pairs) {
    if (pairs) {
      const std::uint64_t hash = bits_hash(*pairs);
      for (auto [place, last] = first_sweep_.equal_range(hash); place != last; ++place) {
        if (same_bits(starts_[place->second], *pairs)) return place->second;
      }
      first_sweep_.emplace(hash, starts_.size());
    }
    starts_.push_back(pairs ? std::move(*pairs) : std::vector<rt::ComplexPair>());
    return std::nullopt;
  }

  void record_steps(std::uint64_t steps) { steps_.push_back(steps); }

  // The steps of the sweeps still to make, the next one starting where sweep `first` did.
  std::uint64_t remaining_steps(std::size_t first) const {
    std::uint64_t total = 0;
    for (std::size_t sweep = starts_.size(); sweep < kMaxSweeps; ++sweep)
      total += steps_[in_cycle(first, sweep)];
    return total;
  }

  // The estimates the last sweep would leave: the start of the sweep after it.
  ValueList final_estimates(std::size_t first) const {
    return complex_values(starts_[in_cycle(first, kMaxSweeps)]);
  }

 private:
  // The recorded sweep that sweep `sweep` (not before `first`) repeats.
  std::size_t in_cycle(std::size_t first, std::size_t sweep) const {
    return first + (sweep - first) % (starts_.size() - first);
  }

  std::vector<std::vector<rt::ComplexPair>> starts_;
  std::vector<std::uint64_t> steps_;
  std::unordered_multimap<std::uint64_t, std::size_t> first_sweep_;
};

// Counts `steps` more work steps at once, failing exactly as the first of them to pass the
// meter's limit would, one step at a time.
rt::Status charge_steps(std::uint64_t steps) {
  rt::WorkMeter& meter = rt::work_meter();
  const std::uint64_t room = meter.steps < meter.limit ? meter.limit - meter.steps : 0;
  if (steps <= room) {
    meter.steps += steps;
    return rt::Ok{};
  }
  meter.steps += room;
  return rt::work_step();
}

// The estimates after the Aberth sweeps: at most kMaxSweeps, stopping once a sweep's largest
// relative step is below 1e-17.
rt::Result<ValueList> swept_estimates(const PyValue& a, const PyValue& da,
                                      std::optional<AberthOnDoubles>& on_doubles, ValueList z,
                                      RepeatedSweeps repeated) {
  SweepHistory history;
  Estimates estimates(std::move(z), on_doubles.has_value());
  const rt::WorkMeter& meter = rt::work_meter();
  for (std::size_t sweep = 0; sweep < kMaxSweeps; ++sweep) {
    if (repeated == RepeatedSweeps::kSkipped) {
      if (auto first = history.earlier_start(estimates.as_pairs())) {
        OB_CHECK(charge_steps(history.remaining_steps(*first)));
        return history.final_estimates(*first);
      }
    }
    const std::uint64_t before = meter.steps;
    OB_TRY(bool settled, aberth_sweep(a, da, on_doubles, estimates));
    if (settled) break;
    history.record_steps(meter.steps - before);
  }
  return std::move(estimates.values());
}

// Three Newton steps on one estimate, each taken only when it is small beside the estimate.
PyResult newton_clean_up(const PyValue& a, const PyValue& da, PyValue x) {
  for (int attempt = 0; attempt < kCleanUpSteps; ++attempt) {
    OB_TRY(std::optional<PyValue> step, coef_newton_step(a, da, x));
    if (!step) continue;
    OB_TRY(PyValue step_size, rt::builtin_abs(*step));
    OB_TRY(PyValue size, rt::builtin_abs(x));
    OB_TRY(PyValue limit, scaled_tolerance(float_value(0.001), size));
    OB_TRY(bool small, rt::value_lt(step_size, limit));
    if (small) {
      OB_TRY(x, rt::value_sub(x, *step));
    }
  }
  return x;
}

PyResult cleaned_estimate(const PyValue& a, const PyValue& da,
                          const std::optional<AberthOnDoubles>& on_doubles, const PyValue& estimate) {
  if (on_doubles) {
    if (std::optional<PyValue> x = on_doubles->clean_up(estimate, kCleanUpSteps)) return std::move(*x);
  }
  return newton_clean_up(a, da, estimate);
}

// The roots of the monic polynomial a of degree n >= 2, before the origin roots are appended.
PyResult iterated_roots(const ValueList& monic, const PyValue& n, RepeatedSweeps repeated) {
  const PyValue a = rt::make_list(monic);
  OB_TRY(PyValue da, coef_derivative(a));
  OB_TRY(PyValue radius, starting_radius(monic, n));
  OB_TRY(ValueList z, starting_points(radius, n));
  std::optional<AberthOnDoubles> on_doubles =
      fast_paths_enabled() ? AberthOnDoubles::of(a, da) : std::optional<AberthOnDoubles>();
  OB_TRY(z, swept_estimates(a, da, on_doubles, std::move(z), repeated));
  ValueList cleaned;
  for (const PyValue& estimate : z) {
    OB_TRY(PyValue x, cleaned_estimate(a, da, on_doubles, estimate));
    cleaned.push_back(std::move(x));
  }
  return coef_polish(a, rt::make_list(std::move(cleaned)));
}

// One way to mirror an estimate across the real axis: onto another estimate (a conjugate
// pair) or onto itself (a real root), and how far the mirror image lands from its match.
struct Mirroring {
  double distance;
  std::size_t first;
  std::size_t second;
};

// Every candidate mirroring of the estimates: each estimate onto itself, at twice its imaginary
// part, and each onto an estimate of the opposite half-plane, at the distance between that
// estimate and its conjugate.
std::vector<Mirroring> candidate_mirrorings(const std::vector<rt::ComplexPair>& z) {
  std::vector<Mirroring> candidates;
  for (std::size_t i = 0; i < z.size(); ++i) {
    candidates.push_back({2.0 * std::abs(z[i].second), i, i});
    for (std::size_t j = i + 1; j < z.size(); ++j) {
      if ((z[i].second > 0.0) == (z[j].second > 0.0) || z[i].second == 0.0 || z[j].second == 0.0) continue;
      candidates.push_back({std::hypot(z[i].first - z[j].first, z[i].second + z[j].second), i, j});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Mirroring& x, const Mirroring& y) { return x.distance < y.distance; });
  return candidates;
}

// The roots of a real polynomial are closed under conjugation, but estimates of a tight cluster
// can land off the axis with no mirror image, which would be reported as a lone complex pole.
// Each estimate is matched, nearest first, with its own mirror image or an opposite estimate's;
// a matched pair becomes an exact conjugate pair through the two estimates' mean, and an
// estimate matched with itself a real root.
ValueList closed_under_conjugation(const ValueList& found) {
  std::vector<rt::ComplexPair> z;
  for (const PyValue& estimate : found) {
    if (!estimate.is(rt::Kind::Complex) || !std::isfinite(estimate.real()) || !std::isfinite(estimate.imag()))
      return found;
    z.emplace_back(estimate.real(), estimate.imag());
  }
  std::vector<bool> matched(z.size(), false);
  ValueList closed = found;
  for (const Mirroring& m : candidate_mirrorings(z)) {
    if (matched[m.first] || matched[m.second]) continue;
    matched[m.first] = matched[m.second] = true;
    const double re = (z[m.first].first + z[m.second].first) / 2.0;
    const double im = std::abs(z[m.first].second - z[m.second].second) / 2.0;
    const bool first_above = z[m.first].second > 0.0;
    closed[m.first] = PyValue::from_complex(re, m.first == m.second ? 0.0 : (first_above ? im : -im));
    closed[m.second] = PyValue::from_complex(re, m.first == m.second ? 0.0 : (first_above ? -im : im));
  }
  return closed;
}

}  // namespace

PyResult poly_roots(const PyValue& coefficients) {
  return poly_roots(coefficients, RepeatedSweeps::kSkipped);
}

PyResult poly_roots(const PyValue& coefficients, RepeatedSweeps repeated) {
  OB_TRY(PyValue trimmed, coef_trim(coefficients));
  OB_TRY(bool too_short, rt::value_lt(length_of(trimmed.as_list()), int_value(2)));
  if (too_short) return rt::make_list({});
  OB_TRY(OriginRoots split, coef_split_origin(trimmed.as_list()));
  const ValueList& p = split.rest;
  OB_TRY(PyValue n, rt::value_sub(length_of(p), int_value(1)));
  if (is_zero(n)) return origin_roots(split.count);
  ValueList a;
  for (const PyValue& e : p) {
    OB_TRY(PyValue scaled, rt::value_truediv(e, p[0]));
    a.push_back(std::move(scaled));
  }
  PyValue found;
  if (rt::value_eq(n, int_value(1))) {
    OB_TRY(PyValue negated, rt::value_neg(a[1]));
    OB_TRY(PyValue root, rt::builtin_complex({negated, float_value(0.0)}));
    found = rt::make_list({std::move(root)});
  } else {
    OB_TRY(PyValue iterated, iterated_roots(a, n, repeated));
    found = rt::make_list(closed_under_conjugation(iterated.as_list()));
  }
  OB_TRY(PyValue origin, origin_roots(split.count));
  return rt::value_add(found, origin);
}

}  // namespace ob::control
