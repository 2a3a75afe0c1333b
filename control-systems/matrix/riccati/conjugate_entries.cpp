#include "matrix/riccati/conjugate_entries.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/riccati/return_difference.h"
#include "matrix/riccati/settled_entry.h"
#include "numerics/certified_work.h"
#include "numerics/root_clusters.h"
#include "numerics/shown_digits.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The first precision of the roots, and the rounds that raise it towards what the bound asks, at
// most fourfold each: an entry merely near its target leaves it at a far lower precision than an
// exact one needs, and the last round's work is most of the whole.
constexpr slong kFirstBits = 128;
constexpr int kRounds = 8;
constexpr double kMostRise = 4.0;
// Beyond what the bound's estimate asks: the roots' and products' rounding is not all in it.
constexpr double kExtraBits = 32.0;
// The conjugates' share of a request's work. Past it the entry is left to the passes, which go on
// narrowing its ball, so that another refusal the answer owes (a result beyond the float range)
// still speaks where the roots of a return difference of huge coefficients would take the rest.
constexpr std::uint64_t kConjugatesWork = kRequestWorkBudget / 4;

// The work meter's limit lowered to `steps` more for its lifetime, and put back after.
class WorkAllowance {
 public:
  explicit WorkAllowance(std::uint64_t steps)
      : meter_(rt::work_meter()), limit_(meter_.limit), interrupted_(meter_.interrupted) {
    if (meter_.steps <= limit_ && steps < limit_ - meter_.steps) meter_.limit = meter_.steps + steps;
  }
  ~WorkAllowance() {
    meter_.limit = limit_;
    meter_.interrupted = interrupted_;
  }
  WorkAllowance(const WorkAllowance&) = delete;
  WorkAllowance& operator=(const WorkAllowance&) = delete;

  // Whether the work stopped at this allowance, not at the caller's own limit.
  bool spent() const { return meter_.limit < limit_ && meter_.steps >= meter_.limit; }

 private:
  rt::WorkMeter& meter_;
  std::uint64_t limit_;
  bool interrupted_;
};

// c with c r an algebraic integer for every root r of p: with u_j the coefficients over the
// leading one, c^(m - j) u_j is an integer for every j < m = deg p, so c r is a root of a monic
// integer polynomial. c is 2^e times the odd parts of the u_j's denominators, e the least with
// 2^(e (m - j)) clearing each u_j's factors of two.
Fmpz integrality_scale(const ExactPolynomial& p) {
  const long m = p.degree();
  const rt::Rational lead = p.coefficient(m);
  mpz_class odd = 1;
  unsigned long twos = 0;
  for (long j = 0; j < m; ++j) {
    const rt::Rational u = p.coefficient(j) / lead;
    const mpz_class& den = u.get_den();
    const unsigned long v = mpz_scan1(den.get_mpz_t(), 0);
    mpz_class part = den >> v;
    mpz_lcm(odd.get_mpz_t(), odd.get_mpz_t(), part.get_mpz_t());
    const auto order = static_cast<unsigned long>(m - j);
    twos = std::max(twos, (v + order - 1) / order);
  }
  Fmpz c;
  fmpz_set_mpz(c.get(), odd.get_mpz_t());
  fmpz_mul_2exp(c.get(), c.get(), twos);
  return c;
}

// p(-s), or s^d p(1/s), primitive with a positive leading coefficient: the polynomial whose roots
// are the mirrors of p's.
FmpzPoly mirror_image(const fmpz_poly_struct* p, RiccatiForm form) {
  FmpzPoly out;
  if (form == RiccatiForm::Continuous) {
    fmpz_poly_set(out.get(), p);
    for (slong k = 1; k <= fmpz_poly_degree(p); k += 2)
      fmpz_neg(out.get()->coeffs + k, out.get()->coeffs + k);
  } else {
    fmpz_poly_reverse(out.get(), p, fmpz_poly_length(p));
  }
  if (fmpz_sgn(fmpz_poly_lead(out.get())) < 0) fmpz_poly_neg(out.get(), out.get());
  return out;
}

// The irreducible factors of p (p(0) != 0) with their multiplicities and mirrors. FLINT's
// factorisation of each square-free factor, of degree at most 2n <= 12, is charged at d^3 products
// of its coefficients' length.
rt::Result<std::vector<IrreducibleFactor>> irreducible_factors(const ExactPolynomial& p, RiccatiForm form) {
  OB_TRY(const std::vector<SquarefreeFactor> squarefree, squarefree_factors(p));
  std::vector<IrreducibleFactor> out;
  for (const SquarefreeFactor& s : squarefree) {
    const slong degree = fmpz_poly_degree(s.q.get());
    const long bits = std::labs(fmpz_poly_max_bits(s.q.get()));
    OB_CHECK(
        charge_certified_work(static_cast<std::uint64_t>(degree * degree * degree) * product_steps(bits)));
    FmpzPolyFactors factors;
    fmpz_poly_factor(factors.get(), s.q.get());
    for (slong i = 0; i < factors.get()->num; ++i) {
      IrreducibleFactor factor{FmpzPoly(), s.multiplicity, 0};
      fmpz_poly_set(factor.q.get(), factors.get()->p + i);
      if (fmpz_sgn(fmpz_poly_lead(factor.q.get())) < 0) fmpz_poly_neg(factor.q.get(), factor.q.get());
      out.push_back(std::move(factor));
    }
  }
  for (IrreducibleFactor& f : out) {
    const FmpzPoly mirror = mirror_image(f.q.get(), form);
    f.mirror = static_cast<std::size_t>(
        std::ranges::find_if(
            out, [&](const IrreducibleFactor& g) { return fmpz_poly_equal(g.q.get(), mirror.get()) != 0; }) -
        out.begin());
  }
  return out;
}

// The poles not at 0, each as often as its multiplicity, their mirrors (-p, or 1/p) and the
// irreducible factor of the return difference each pole is a root of.
struct PolePairs {
  std::vector<Acb> poles, mirrors;
  std::vector<std::size_t> factor;
};

// The roots of each factor to `prec` bits of relative accuracy, by the metered search of
// root_clusters (each round charged before it runs: a polynomial of huge coefficients and clustered
// roots stops at the budget), each root's side decided on its box.
rt::Result<PolePairs> pole_pairs(const std::vector<IrreducibleFactor>& factors, RiccatiForm form,
                                 slong prec) {
  PolePairs pairs;
  for (std::size_t f = 0; f < factors.size(); ++f) {
    const IrreducibleFactor& factor = factors[f];
    OB_TRY(
        const std::vector<RootCluster> roots,
        root_clusters(factor.q.get(), [&](const std::vector<RootCluster>& c, std::size_t i, long precision) {
          const acb_struct* box = c[i].box.get();
          return rt::Result<bool>(c[i].count == 1 && stable_side(box, precision, form) &&
                                  acb_rel_accuracy_bits(box) >= prec);
        }));
    for (const RootCluster& root : roots) {
      const acb_srcptr r = root.box.get();
      const std::optional<bool> stable = stable_side(r, prec, form);
      if (!stable || !*stable) continue;
      Acb pole, mirror;
      acb_set(pole.get(), r);
      if (form == RiccatiForm::Continuous) {
        acb_neg(mirror.get(), r);
      } else {
        acb_inv(mirror.get(), r, prec);
      }
      for (int k = 0; k < factor.multiplicity; ++k) {
        pairs.poles.push_back(pole);
        pairs.mirrors.push_back(mirror);
        pairs.factor.push_back(f);
      }
    }
  }
  return pairs;
}

// Whether a choice keeps the stable choice's count of roots of every irreducible factor: an
// automorphism maps each factor's roots to its own, so the choices that do are permuted among
// themselves, and only they need be taken. A factor whose mirror image is another factor gives up
// as many roots as its mirror gains.
bool keeps_factor_counts(std::uint64_t choice, const PolePairs& pairs,
                         const std::vector<IrreducibleFactor>& factors) {
  std::vector<long> moved(factors.size());
  for (std::size_t i = 0; i < pairs.poles.size(); ++i) {
    if (((choice >> i) & 1U) == 0) continue;
    const std::size_t f = pairs.factor[i];
    if (factors[f].mirror == f) continue;
    --moved[f];
    ++moved[factors[f].mirror];
  }
  return std::ranges::all_of(moved, [](long m) { return m == 0; });
}

// For each choice that keeps the factors' counts (bit i of its index: the mirror of pole i), the
// products y_a y_b, a <= b, of y = (1, d_0, ..., d_(n-1)), chi = z^n + ... + d_0 the polynomial of
// the chosen roots and the poles at 0. The stable choice is the first.
std::vector<AcbVector> choice_monomials(const PolePairs& pairs, const std::vector<IrreducibleFactor>& factors,
                                        slong n, slong prec) {
  const auto m = static_cast<slong>(pairs.poles.size());
  const slong dim = n + 1;
  std::vector<AcbVector> out;
  AcbVector chosen(n);  // the poles at 0 first, exactly 0
  AcbPoly chi;
  AcbVector y(dim);
  for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << m); ++choice) {
    if (!keeps_factor_counts(choice, pairs, factors)) continue;
    for (slong i = 0; i < m; ++i) {
      const auto& from = (choice >> i) & 1U ? pairs.mirrors : pairs.poles;
      acb_set(chosen[n - m + i], from[static_cast<std::size_t>(i)].get());
    }
    acb_poly_product_roots(chi.get(), chosen.get(), n, prec);
    acb_one(y[0]);
    for (slong j = 0; j < n; ++j) acb_poly_get_coeff_acb(y[j + 1], chi.get(), j);
    AcbVector monomials(dim * dim);
    for (slong a = 0; a < dim; ++a)
      for (slong b = a; b < dim; ++b) acb_mul(monomials[a * dim + b], y[a], y[b], prec);
    out.push_back(std::move(monomials));
  }
  return out;
}

// An entry whose ball does not decide it, the balls that show it and the value it may be.
struct Candidate {
  std::size_t form;
  std::vector<arb_ptr> balls;
  rt::Rational target;
};

std::optional<rt::Rational> undecided_target(arb_srcptr ball) {
  if (decided_twelve_digits(ball)) return std::nullopt;
  if (arb_contains_zero(ball)) return rt::Rational(0);
  if (const auto tie = straddled_tie(ball)) return tie->first;
  return std::nullopt;
}

std::vector<Candidate> candidates(RiccatiEnclosure& e, slong n) {
  std::vector<Candidate> out;
  const auto add = [&](std::size_t form, std::vector<arb_ptr> balls) {
    if (const std::optional<rt::Rational> target = undecided_target(balls[0]))
      out.push_back(Candidate{form, std::move(balls), *target});
  };
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) add(static_cast<std::size_t>(i * n + j), {e.P.at(i, j), e.P.at(j, i)});
  for (slong i = 0; i < n; ++i) add(static_cast<std::size_t>(n * n + i), {e.K.at(i, 0)});
  for (slong i = 0; i < n; ++i) add(static_cast<std::size_t>(n * n + n + i), {e.update.at(i, 0)});
  return out;
}

// F - t G, and the integer D that clears its denominators.
struct TargetForm {
  QuadraticForm h;
  Fmpz denominator;
};

TargetForm target_form(const EntryForm& form, const rt::Rational& t) {
  TargetForm out{form.numerator, Fmpz()};
  mpz_class lcm = 1;
  for (std::size_t i = 0; i < out.h.c.size(); ++i) {
    out.h.c[i] -= t * form.denominator.c[i];
    mpz_lcm(lcm.get_mpz_t(), lcm.get_mpz_t(), out.h.c[i].get_den_mpz_t());
  }
  fmpz_set_mpz(out.denominator.get(), lcm.get_mpz_t());
  return out;
}

enum class Verdict { Exact, NotExact, Undecided };

struct Decision {
  Verdict verdict;
  double bits = 0.0;  // the precision the bound asks, when undecided
};

// The bound of the header for one entry, at the choices' precision.
Decision decide(const TargetForm& target, const Fmpz& scale, const std::vector<AcbVector>& choices, slong dim,
                slong prec) {
  Arb h;
  Acb value;
  Fmpz S;
  fmpz_mul(S.get(), scale.get(), target.denominator.get());
  Mag s, bound, term, one;
  mag_set_fmpz(s.get(), S.get());
  mag_one(one.get());
  for (std::size_t c = 0; c < choices.size(); ++c) {
    acb_zero(value.get());
    for (slong a = 0; a < dim; ++a)
      for (slong b = a; b < dim; ++b) {
        const rt::Rational& coefficient = target.h.c[static_cast<std::size_t>(a * dim + b)];
        if (coefficient == 0) continue;
        Fmpq q;
        fmpq_set_mpq(q.get(), coefficient.get_mpq_t());
        arb_set_fmpq(h.get(), q.get(), prec);
        acb_addmul_arb(value.get(), choices[c][a * dim + b], h.get(), prec);
      }
    if (c == 0 && !acb_contains_zero(value.get())) return Decision{Verdict::NotExact};
    acb_get_mag(term.get(), value.get());
    mag_mul(term.get(), term.get(), s.get());
    if (c == 0) {
      mag_set(bound.get(), term.get());
    } else {
      if (mag_cmp(term.get(), one.get()) < 0) mag_one(term.get());
      mag_mul(bound.get(), bound.get(), term.get());
    }
  }
  if (mag_cmp_2exp_si(bound.get(), 0) < 0) return Decision{Verdict::Exact};
  const double log2_bound = mag_get_d_log2_approx(bound.get());
  if (!std::isfinite(log2_bound)) return Decision{Verdict::NotExact};
  return Decision{Verdict::Undecided, static_cast<double>(prec) + log2_bound + kExtraBits};
}

// The work of a round's choices' products and each candidate's values, in complex products at
// `prec` bits.
std::uint64_t values_steps(std::size_t choices, slong n, std::size_t candidates, slong prec) {
  const auto dim = static_cast<std::uint64_t>(n + 1);
  return choices * (static_cast<std::uint64_t>(n * n) + dim * dim * (1 + candidates)) * product_steps(prec);
}

}  // namespace

rt::Result<std::optional<ConjugateEntries>> ConjugateEntries::of(const RiccatiOperands& o, RiccatiForm form) {
  const ExactPolynomial rd = return_difference(o, form);
  std::optional<std::vector<EntryForm>> forms = entry_forms(o, form, rd);
  if (!forms) return std::optional<ConjugateEntries>();
  ConjugateEntries out;
  out.form_ = form;
  out.n_ = static_cast<slong>(o.n);
  out.zero_poles_ = rd.zero_roots();
  const ExactPolynomial rest = without_zero_roots(rd);
  if (rest.degree() >= 1) {
    OB_TRY(out.factors_, irreducible_factors(rest, form));
  }
  const Fmpz c = integrality_scale(rest);
  fmpz_pow_ui(out.scale_.get(), c.get(), static_cast<ulong>(2 * out.n_));
  out.forms_ = std::move(*forms);
  return std::optional<ConjugateEntries>(std::move(out));
}

rt::Status ConjugateEntries::settle_rounds(RiccatiEnclosure& enclosure, slong prec, bool& settled) const {
  std::vector<Candidate> open = candidates(enclosure, n_);
  if (open.empty()) return rt::Ok{};
  const slong dim = n_ + 1;
  slong bits = kFirstBits;
  for (int round = 0; round < kRounds && !open.empty(); ++round) {
    OB_TRY(const PolePairs pairs, pole_pairs(factors_, form_, bits));
    double asked = 2.0 * static_cast<double>(bits);
    std::vector<Candidate> still;
    if (static_cast<slong>(pairs.poles.size()) == n_ - zero_poles_) {
      std::size_t count = 0;
      for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << pairs.poles.size()); ++choice)
        count += keeps_factor_counts(choice, pairs, factors_) ? 1 : 0;
      OB_CHECK(charge_certified_work(values_steps(count, n_, open.size(), bits)));
      const std::vector<AcbVector> choices = choice_monomials(pairs, factors_, n_, bits);
      asked = 0.0;
      for (Candidate& candidate : open) {
        const Decision d =
            decide(target_form(forms_[candidate.form], candidate.target), scale_, choices, dim, bits);
        if (d.verdict == Verdict::Exact) {
          for (arb_ptr ball : candidate.balls) settle_entry(ball, candidate.target, prec);
          settled = true;
        } else if (d.verdict == Verdict::Undecided) {
          asked = std::max(asked, d.bits);
          still.push_back(std::move(candidate));
        }
      }
    } else {
      still = std::move(open);
    }
    open = std::move(still);
    bits = static_cast<slong>(std::min(std::max(asked, static_cast<double>(bits) + kExtraBits),
                                       kMostRise * static_cast<double>(bits)));
  }
  return rt::Ok{};
}

rt::Result<bool> ConjugateEntries::settle(RiccatiEnclosure& enclosure, slong prec) const {
  bool settled = false;
  const WorkAllowance allowance(kConjugatesWork);
  const rt::Status rounds = settle_rounds(enclosure, prec, settled);
  if (!rounds.ok() && !allowance.spent()) return rounds.error();
  return settled;
}

}  // namespace ob::control
