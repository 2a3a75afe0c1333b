#include "numerics/aberth_sweep_on_doubles.h"

#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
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

// max(x, y) of two floats as the builtin decides it: y only when x < y.
double larger(double x, double y) {
  return x < y ? y : x;
}

bool is_zero(ComplexPair z) {
  return z.first == 0.0 && z.second == 0.0;
}

// The sweep settles when its largest relative step is below this.
constexpr double kSettled = 1e-17;

// Parts up to this size have a modulus far from overflow.
constexpr double kModerate = 1e300;

// Both parts finite and far from overflow (a NaN part is not).
bool moderate(ComplexPair x) {
  return std::fabs(x.first) <= kModerate && std::fabs(x.second) <= kModerate;
}

// Whether the relative step abs(step) / max(1.0, abs(z)), as the runtime computes it, keeps the
// sweep from settling: it is 1e-17 or more (a NaN never raises the largest step). Nothing where
// an abs() would overflow. The modulus lies between the larger part and sqrt(2) times it, and
// the runtime's abs() and quotient round within an ulp, so a step clearly on one side of the
// bound is decided from the parts; only a step near it takes the two abs() calls.
std::optional<bool> blocks_settling(ComplexPair step, ComplexPair z) {
  if (moderate(step) && moderate(z)) {
    const double s = larger(std::fabs(step.first), std::fabs(step.second));
    const double m = larger(std::fabs(z.first), std::fabs(z.second));
    if (1.5 * s < 0.5 * kSettled * larger(1.0, m)) return false;
    if (s > 2.0 * kSettled * larger(1.0, 1.5 * m)) return true;
  }
  const rt::Result<double> step_size = rt::complex_magnitude(step.first, step.second);
  const rt::Result<double> size = rt::complex_magnitude(z.first, z.second);
  if (!step_size.ok() || !size.ok()) return std::nullopt;
  return step_size.value() / larger(1.0, size.value()) >= kSettled;
}

// Two doubles (or two 64-bit masks) per SSE2 instruction.
using Lanes = double __attribute__((vector_size(16)));
using LaneMask = long long __attribute__((vector_size(16)));

// Lane k of the parts as one complex number (a lane is read as a value: no reference binds to it).
ComplexPair lane(const Lanes& re, const Lanes& im, int k) {
  return {static_cast<double>(re[k]), static_cast<double>(im[k])};
}

// Horner's rule from 0 * z at every estimate at once, into acc, two estimates per instruction:
// each lane takes the runtime's operations in its order (the product's four multiplications and
// two sums, then c and 0.0 added), so the same bits as one estimate at a time.
void evaluate_at_each(const std::vector<double>& p, const std::vector<ComplexPair>& z,
                      std::vector<ComplexPair>& acc) {
  acc.clear();
  for (ComplexPair x : z) acc.push_back(rt::complex_product({0.0, 0.0}, x));
  std::size_t i = 0;
  for (; i + 2 <= z.size(); i += 2) {
    const Lanes zr = {z[i].first, z[i + 1].first};
    const Lanes zi = {z[i].second, z[i + 1].second};
    Lanes ar = {acc[i].first, acc[i + 1].first};
    Lanes ai = {acc[i].second, acc[i + 1].second};
    const Lanes zero = {0.0, 0.0};
    for (double c : p) {
      const Lanes coefficient = {c, c};
      const Lanes re = ar * zr - ai * zi;
      const Lanes im = ai * zr + ar * zi;
      ar = re + coefficient;
      ai = im + zero;
    }
    acc[i] = lane(ar, ai, 0);
    acc[i + 1] = lane(ar, ai, 1);
  }
  for (; i < z.size(); ++i) {
    for (double c : p) acc[i] = rt::complex_sum(rt::complex_product(acc[i], z[i]), {c, 0.0});
  }
}

// Both lanes' divisors have a larger part that is not zero and no NaN part: Smith's quotient
// takes one of its two branches in each, with a quotient.
bool regular_divisors(ComplexPair x, ComplexPair y) {
  for (ComplexPair d : {x, y}) {
    const double c = std::fabs(d.first), e = std::fabs(d.second);
    if (!(c >= e || e >= c) || (c >= e && c == 0.0)) return false;
  }
  return true;
}

// 1 / y for two divisors at once, each lane taking its own branch of Smith's quotient
// (complex_quotient_if_defined with x = 1) with the same operations in the same order.
std::pair<ComplexPair, ComplexPair> two_reciprocals(ComplexPair y0, ComplexPair y1) {
  const Lanes c = {y0.first, y1.first};
  const Lanes d = {y0.second, y1.second};
  const LaneMask sign_off = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
  const LaneMask real_larger = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(c) & sign_off) >=
                               reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(d) & sign_off);
  const Lanes one = {1.0, 1.0};
  const Lanes zero = {0.0, 0.0};
  const Lanes r = real_larger ? d / c : c / d;
  const Lanes den = real_larger ? c + d * r : c * r + d;
  const Lanes re = (real_larger ? one + zero * r : one * r + zero) / den;
  const Lanes im = (real_larger ? zero - one * r : zero * r - one) / den;
  return {lane(re, im, 0), lane(re, im, 1)};
}

// Each y replaced by 1 / y, two at a time where both divisors are regular; false where one has
// no quotient.
bool reciprocals_in_place(std::vector<ComplexPair>& y) {
  std::size_t k = 0;
  for (; k + 2 <= y.size(); k += 2) {
    if (!regular_divisors(y[k], y[k + 1])) break;
    std::tie(y[k], y[k + 1]) = two_reciprocals(y[k], y[k + 1]);
  }
  for (; k < y.size(); ++k) {
    const std::optional<ComplexPair> reciprocal = rt::complex_quotient_if_defined({1.0, 0.0}, y[k]);
    if (!reciprocal) return false;
    y[k] = *reciprocal;
  }
  return true;
}

// The sweep's arithmetic, counting the work steps the runtime's operations would take. An
// estimate's values of p and p' depend on that estimate alone, which no earlier correction of
// the sweep changes, so they are all taken first. pz, dpz and distances are storage for them.
class DoubleSweep {
 public:
  DoubleSweep(const std::vector<double>& a, const std::vector<double>& da, std::vector<ComplexPair>& z,
              std::vector<ComplexPair>& pz, std::vector<ComplexPair>& dpz,
              std::vector<ComplexPair>& distances)
      : z_(z),
        pz_(pz),
        dpz_(dpz),
        distances_(distances),
        a_steps_(1 + 2 * a.size()),
        da_steps_(1 + 2 * da.size()) {
    evaluate_at_each(a, z, pz);
    evaluate_at_each(da, z, dpz);
  }

  // Corrects z[i], skipped when p(z[i]) is already zero. Nothing where the runtime would fail;
  // otherwise whether its relative step keeps the sweep from settling.
  std::optional<bool> correct(std::size_t i) {
    steps_ += a_steps_;
    if (is_zero(pz_[i])) return false;
    const std::optional<ComplexPair> w = newton_quotient(i);
    if (!w) return std::nullopt;
    const std::optional<ComplexPair> s = reciprocal_distances(i);
    if (!s) return std::nullopt;
    const ComplexPair deflation = rt::complex_difference({1.0, 0.0}, rt::complex_product(*w, *s));
    const std::optional<ComplexPair> step = rt::complex_quotient_if_defined(*w, deflation);
    if (!step) return std::nullopt;
    z_[i] = rt::complex_difference(z_[i], *step);
    // w * s, 1 - ws, w / deflation, z - step, max(1.0, size), the quotient, max(largest, ...)
    steps_ += 7;
    return blocks_settling(*step, z_[i]);
  }

  // The steps taken, with the settling test's comparison.
  std::uint64_t steps() const { return steps_ + 1; }

 private:
  std::optional<ComplexPair> newton_quotient(std::size_t i) {
    steps_ += da_steps_ + 1;
    if (is_zero(dpz_[i])) return rt::complex_product(pz_[i], {0.001, 0.0});
    return rt::complex_quotient_if_defined(pz_[i], dpz_[i]);
  }

  std::optional<ComplexPair> reciprocal_distances(std::size_t i) {
    distances_.clear();
    for (std::size_t j = 0; j < z_.size(); ++j) {
      if (j == i || z_[j] == z_[i]) continue;
      distances_.push_back(rt::complex_difference(z_[i], z_[j]));
    }
    if (!reciprocals_in_place(distances_)) return std::nullopt;
    ComplexPair s{0.0, 0.0};
    for (ComplexPair reciprocal : distances_) s = rt::complex_sum(s, reciprocal);
    steps_ += 3 * distances_.size();
    return s;
  }

  std::vector<ComplexPair>& z_;
  const std::vector<ComplexPair>& pz_;
  const std::vector<ComplexPair>& dpz_;
  std::vector<ComplexPair>& distances_;
  const std::uint64_t a_steps_;
  const std::uint64_t da_steps_;
  std::uint64_t steps_ = 0;
};

ComplexPair evaluate(const std::vector<double>& p, ComplexPair z) {
  std::vector<ComplexPair> value;
  evaluate_at_each(p, {z}, value);
  return value.front();
}

}  // namespace

std::optional<AberthOnDoubles> AberthOnDoubles::of(const rt::PyValue& a, const rt::PyValue& da) {
  std::optional<std::vector<double>> a_values = float_items(a);
  std::optional<std::vector<double>> da_values = float_items(da);
  if (!a_values || !da_values) return std::nullopt;
  return AberthOnDoubles(std::move(*a_values), std::move(*da_values));
}

std::optional<bool> AberthOnDoubles::sweep(std::vector<ComplexPair>& z) {
  next_ = z;
  DoubleSweep sweep(a_, da_, next_, pz_, dpz_, distances_);
  bool settled = true;
  for (std::size_t i = 0; i < next_.size(); ++i) {
    const std::optional<bool> blocks = sweep.correct(i);
    if (!blocks) return std::nullopt;
    if (*blocks) settled = false;
  }
  if (!rt::charge_steps_within_limit(sweep.steps())) return std::nullopt;
  std::swap(z, next_);
  return settled;
}

std::optional<rt::PyValue> AberthOnDoubles::clean_up(const rt::PyValue& x, int attempts) const {
  if (!x.is(rt::Kind::Complex)) return std::nullopt;
  ComplexPair at{x.real(), x.imag()};
  std::uint64_t steps = 0;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const ComplexPair slope = evaluate(da_, at);
    steps += 1 + 2 * da_.size();
    if (is_zero(slope)) continue;
    const std::optional<ComplexPair> step = rt::complex_quotient_if_defined(evaluate(a_, at), slope);
    steps += 1 + 2 * a_.size() + 4;  // the quotient, max(1.0, size), 0.001 * scale, the comparison
    if (!step) return std::nullopt;
    const rt::Result<double> step_size = rt::complex_magnitude(step->first, step->second);
    const rt::Result<double> size = rt::complex_magnitude(at.first, at.second);
    if (!step_size.ok() || !size.ok()) return std::nullopt;
    if (step_size.value() < 0.001 * larger(1.0, size.value())) {
      at = rt::complex_difference(at, *step);
      ++steps;
    }
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return rt::PyValue::from_complex(at.first, at.second);
}

}  // namespace ob::control
