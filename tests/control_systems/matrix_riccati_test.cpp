#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/riccati/map.h"
#include "matrix/riccati/newton.h"
#include "matrix/riccati/proof.h"
#include "matrix/riccati/solve.h"
#include "matrix_test_support.h"
#include "named_results.h"
#include "numerics/certified_work.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace matrix_riccati_test {

using namespace testing;

struct Case {
  const char *A, *B, *Q, *R;
  std::string expected;
};

rt::PyResult care(const Case& c) {
  return riccati_pair(solve_care(lit(c.A), lit(c.B), lit(c.Q), lit(c.R)));
}
rt::PyResult dare(const Case& c) {
  return riccati_pair(solve_dare(lit(c.A), lit(c.B), lit(c.Q), lit(c.R)));
}

const char* const kIdentity = "[[1.0, 0.0], [0.0, 1.0]]";

const char* const kThird = "[[1.0, 0.5, 0.0], [0.0, 0.2, 1.0], [0.3, 0.0, -1.0]]";
const char* const kThirdQ = "[[2.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]";

TEST(SolveCareAndDare, RefuseTheSameInputs) {
  const Case cases[] = {
      {"[[1.0, 0.0], [0.0, 2.0]]", "[1.0, 0.0]", kIdentity, "1.0", "Value(\"(A, B) must be controllable\")"},
      // A NaN weight leaves the doubling no finite solution.
      {"[[0.0]]", "[1.0]", "[[1.0]]", "nan",
       "Value(\"the Riccati equation could not be solved for these matrices\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(care(c)), c.expected) << c.A << ", R = " << c.R;
    EXPECT_EQ(shown(dare(c)), c.expected) << c.A << ", R = " << c.R;
  }
}

// Nearly uncontrollable: an Ackermann gain would be about 1e7 and its closed loop's Lyapunov
// system singular to working precision; the doubling needs no gain. The equation is so
// ill-conditioned that Octave's care and dare agree with the answer to only three and five
// digits; the solution checks still hold.
TEST(SolveCareAndDare, NearlyUncontrollablePairs) {
  const Case nearly_uncontrollable{"[[1.0, 0.0], [0.0, 1.000001]]", "[1.0, 1.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(near_result(care(nearly_uncontrollable),
                          "([[14897057300941.7, -14897062753641.1], [-14897062753641.1, 14897068206345.3]], "
                          "[-5452699.46875, 5452704.193359375])",
                          1e-2));
  EXPECT_TRUE(
      near_result(dare(nearly_uncontrollable),
                  "([[2414157.816396039, -2414159.74816988], [-2414159.74816988, 2414164.411999822]], "
                  "[-0.517616506670596, 1.249668943913882])",
                  1e-4));
  // Two unstable modes 1e-7 apart: P is 5e13 and an Ackermann start would be 1e7; the answer
  // agrees with the 60-digit solution to 12 digits.
  const Case unstable_pair{"[[1.1, 0.0], [0.0, 1.1000001]]", "[1.0, 1.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(near_result(dare(unstable_pair),
                          "([[54787800761993.6, -54787807460352.3], [-54787807460352.3, 54787814158714.7]], "
                          "[-1561500.32535122, 1561501.33418901])",
                          1e-11));
}

// The proven solution: the correctly
// rounded solution (sqrt(3) is 1.7320508075688772).
TEST(SolveCare, DoublingAndKleinmanSteps) {
  const Case cases[] = {
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.73205080757, 1.0], [1.0, 1.73205080757]], [1.0, 1.73205080757])"},
      {"[[0.0, 1.0], [-1.0, 0.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 0.5]]", "2.0",
       "([[2.04864307694, 0.449489742783], [0.449489742783, 1.67271006786]], "
       "[0.224744871392, 0.836355033932])"},
      {"[[-1.0]]", "[1.0]", "[[3.0]]", "1.0", "([[1.0]], [1.0])"},
      {"[[2.0]]", "[1.0]", "[[1.0]]", "1.0", "([[4.2360679775]], [4.2360679775])"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [1.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[108.30060663, 38.90671125, 10.6057690597], [38.90671125, "
       "16.4983752195, 4.82213963598], [10.6057690597, 4.82213963598, 1.86053799715]], "
       "[21.2115381194, 9.64427927197, 3.7210759943])"},
      // Entries past the n-th are not read, by the solve or by its final check.
      {"[[-1.0]]", "[1.0, 7.0]", "[[3.0, 9.0]]", "1.0", "([[1.0]], [1.0])"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(care(c)), c.expected) << c.A << ", R = " << c.R;

  EXPECT_TRUE(near_result(care(cases[0]), "([[1.732050807569, 1], [1, 1.732050807569]], [1, 1.732050807569])",
                          1e-11));
  EXPECT_TRUE(near_result(care(cases[1]),
                          "([[2.048643076941, 0.449489742783], [0.449489742783, 1.672710067864]], "
                          "[0.224744871392, 0.836355033932])",
                          1e-11));
  EXPECT_TRUE(near_result(care(cases[3]), "([[4.2360679775]], [4.2360679775])", 1e-11));
}

// The doubling's, Newton's and the proof's steps are charged to the work meter as they run: a
// solve is charged, a work limit met part way ends it with "work limit", and once the request's
// budget is spent the solve is refused with the budget's message before it takes a step.
TEST(SolveCareAndDare, ChargedAsTheyRunAndStoppedWhereTheMeterRefuses) {
  const RiccatiOperands o =
      read_riccati_operands(lit(kThird), lit("[0.0, 0.0, 1.0]"), lit(kThirdQ), lit("0.5")).value();
  rt::WorkMeter& meter = rt::work_meter();
  for (const RiccatiForm form : {RiccatiForm::Continuous, RiccatiForm::Discrete}) {
    const std::uint64_t before = meter.steps;
    ASSERT_TRUE(proven_riccati_solution(o, form).ok());
    const std::uint64_t charged = meter.steps - before;
    ASSERT_GT(charged, 0u);

    const rt::WorkMeter saved = meter;
    meter.limit = meter.steps + charged / 2;
    const auto limited = proven_riccati_solution(o, form);
    const bool interrupted = meter.interrupted;
    meter = saved;
    ASSERT_FALSE(limited.ok());
    EXPECT_EQ(limited.error().message, "work limit");
    EXPECT_TRUE(interrupted);

    const rt::RequestWork request;
    meter.steps += kRequestWorkBudget;
    const std::uint64_t spent = meter.steps;
    const auto refused = proven_riccati_solution(o, form);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              "the answer cannot be certified to the digits shown within the work one request may take");
    EXPECT_EQ(meter.steps, spent);
  }
}

// Huge solutions where an iteration from an Ackermann gain drifts to the anti-stabilising P (the
// continuous one) or keeps a pole near 20.7 (the discrete one); the answer is the stabilising one,
// as Octave's care and dare give it.
TEST(SolveCareAndDare, StabilisingSolutionsOfHugeSize) {
  const Case continuous{"[[-1.0, 0.05], [0.4, 3.0]]", "[8.0, -0.8]", kIdentity, "1.0", ""};
  EXPECT_TRUE(
      near_result(care(continuous),
                  "([[463006.5842752293, 4632149.899701532], [4632149.899701532, 46342360.04687062]], "
                  "[-1667.2455593911, -16688.83988424391])",
                  1e-8));
  const Case discrete{"[[-80.0, 90.0], [5.0, -0.5]]", "[6.0, 6.0]", kIdentity, "1.0", ""};
  EXPECT_TRUE(
      near_result(dare(discrete),
                  "([[4838936.943637656, -5151866.807842132], [-5151866.807842132, 5485036.348887324]], "
                  "[219.8668190804995, -233.2895751439443])",
                  1e-8));
}

// Weights hundreds of orders of magnitude apart, whose solutions are ordinary doubles: the proof
// needs about twice that span in bits beyond what operands of one scale need. The double
// integrator's gain is [sqrt(q/r), sqrt(q/r + 2 sqrt(q/r))] and its P is r [[k1 k2, k1], [k1, k2]],
// each entry shown with its own digits however far below the largest; the plant beside it was
// refused before, its values from a 400-digit Hamiltonian solution.
TEST(SolveCare, WeightsFarApart) {
  const Case cases[] = {
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[[1e174, 0.0], [0.0, 1e174]]", "1.0",
       "([[1e+174, 1e+87], [1e+87, 1e+87]], [1e+87, 1e+87])"},
      {"[[0.0, 1.0], [0.0, 0.0]]", "[0.0, 1.0]", "[[1e90, 0.0], [0.0, 1e90]]", "1e-84",
       "([[1e+90, 1000.0], [1000.0, 1000.0]], [1e+87, 1e+87])"},
      {"[[0.35040000000000004, 8.75], [-919.0, 79.0]]", "[-2.3690621042495312, 6.18]",
       "[[141.336209, 104.20036], [104.20036, 88.35278399999999]]", "3.99685380989603e-198",
       "([[0.041537049923, 0.0159229532192], [0.0159229532192, 0.00610395874748]], "
       "[5.29592226834e+99, 4.73461688099e+99])"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(care(c)), c.expected) << c.Q << ", R = " << c.R;
}

TEST(SolveDare, DoublingAndHewerSteps) {
  // P and K are a 60-digit solution correctly rounded.
  const Case cases[] = {
      {"[[1.0, 1.0], [0.0, 1.0]]", "[0.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[2.94712296671, 2.36920540709], [2.36920540709, 4.613134261]], "
       "[0.422082440385, 1.2439288539])"},
      {"[[0.5, 0.0], [0.0, 0.8]]", "[1.0, 1.0]", "[[1.0, 0.0], [0.0, 1.0]]", "1.0",
       "([[1.24129941786, -0.272125618133], [-0.272125618133, 1.7049507782]], "
       "[0.142441813061, 0.33693723649])"},
      // P is the golden ratio.
      {"[[1.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.61803398875]], [0.61803398875])"},
      {"[[1.0, 5.0]]", "[1.0, 7.0]", "[[1.0, 9.0]]", "1.0", "([[1.61803398875]], [0.61803398875])"},
      {"[[0.0]]", "[1.0]", "[[1.0]]", "1.0", "([[1.0]], [0.0])"},
      {kThird, "[0.0, 0.0, 1.0]", kThirdQ, "0.5",
       "([[10.8981109645, 5.1036873256, 3.1504640621], [5.1036873256, "
       "3.99237101516, "
       "2.14572449784], [3.1504640621, 2.14572449784, 3.90233965182]], "
       "[0.981561237753, 0.455298111719, -0.399018543073])"},
      // The optimal pole is 1e-200 inside the unit circle, told from the boundary at the precision
      // B's span asks for; P is 1/2 + sqrt(1/4 + 1e400).
      {"[[1.0]]", "[1e-200]", "[[1.0]]", "1.0", "([[1e+200]], [1.0])"},
      // A closed-loop pole 1e-13 inside the unit circle is stable: the test has no tolerance. P is
      // (q + sqrt(q^2 + 4 q)) / 2 rounded correctly.
      {"[[1.0]]", "[1.0]", "[[1e-26]]", "1.0", "([[1e-13]], [1e-13])"},
      // P is 1e10 + 1/2 beside a pole 1e-10 inside the unit circle.
      {"[[1.0]]", "[1e-10]", "[[1.0]]", "1.0", "([[10000000000.5]], [0.99999999995])"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(dare(c)), c.expected) << c.A << ", R = " << c.R;

  EXPECT_TRUE(near_result(dare(cases[0]),
                          "([[2.947122966707, 2.369205407092], [2.369205407092, 4.613134260996]], "
                          "[0.422082440385, 1.243928853904])",
                          1e-11));
  EXPECT_TRUE(near_result(dare(cases[1]),
                          "([[1.241299417864, -0.272125618133], [-0.272125618133, 1.704950778205]], "
                          "[0.142441813061, 0.33693723649])",
                          1e-11));
}

// The proof around hand-made centres, scalar equations whose solutions are known in closed form.
// It encloses the solution the centre is near, and proves it only when that one stabilises.
TEST(RiccatiProof, EnclosesTheStabilisingSolutionAndNoOther) {
  struct Centre {
    RiccatiForm form;
    double a, q;
    double centre;
    const char* exact;  // the solution near the centre, or nullptr when it is not stabilising
  };
  const Centre centres[] = {
      // a = 1, b = r = 1: 2 a P - P^2 + q = 0 has 1 + sqrt(2) (pole -sqrt(2)) and 1 - sqrt(2).
      {RiccatiForm::Continuous, 1.0, 1.0, 2.414213562373095, "1 + sqrt(2)"},
      {RiccatiForm::Continuous, 1.0, 1.0, -0.41421356237309515, nullptr},
      // A rough centre is carried to the solution by Newton's steps before the proof.
      {RiccatiForm::Continuous, 1.0, 1.0, 3.0, "1 + sqrt(2)"},
      // a = 2: P = 2 + sqrt(5) (pole 0.38) and 2 - sqrt(5) (pole 2.62) of the discrete equation.
      {RiccatiForm::Discrete, 2.0, 1.0, 4.23606797749979, "2 + sqrt(5)"},
      {RiccatiForm::Discrete, 2.0, 1.0, -0.2360679774997898, nullptr},
      // a = 1, q = -1: the double root P = 1 puts the pole at 0, on the boundary.
      {RiccatiForm::Continuous, 1.0, -1.0, 1.0, nullptr},
  };
  for (const Centre& c : centres) {
    const RiccatiOperands o{{{c.a}}, {{c.q}}, {1.0}, 1.0, 1};
    const RiccatiBalls balls = riccati_balls(o, c.form);
    ArbMatrix P(1, 1);
    arb_set_d(P.at(0, 0), c.centre);
    const std::optional<NewtonPoint> point = newton_point(balls, P, 128).value();
    const std::optional<RiccatiEnclosure> proven =
        point ? prove_stabilising_solution(balls, *point, 128).value() : std::nullopt;
    ASSERT_EQ(proven.has_value(), c.exact != nullptr) << c.centre;
    if (!proven) continue;
    Arb exact;
    arb_sqrt_ui(exact.get(), c.form == RiccatiForm::Continuous ? 2 : 5, 256);
    arb_add_ui(exact.get(), exact.get(), c.form == RiccatiForm::Continuous ? 1 : 2, 256);
    EXPECT_TRUE(arb_overlaps(proven->P.at(0, 0), exact.get())) << c.exact;
    EXPECT_LT(mag_cmp_2exp_si(arb_radref(proven->P.at(0, 0)), -100), 0) << c.exact;
  }
}

// An entry is shown when all of its ball and the double shown round to the same 12 digits.
// The proof from centres off the solution: P's first entry moved by a relative delta, or all the
// others, with C the approximate inverse of J at that centre or that inverse with all rows but the
// first damped. Whenever the Krawczyk test passes, the balls of P and K hold the stabilising
// solution (mpmath, 60 digits); a box taken into itself on some entries but not all proves
// nothing. The test must pass for some of these centres.
struct ProofProblem {
  const char *A, *B, *Q, *R;
  RiccatiForm form;
  std::vector<const char*> P;  // row by row
  std::vector<const char*> K;
};

TEST(RiccatiProof, EveryPassingBoxEnclosesTheSolution) {
  const ProofProblem problems[] = {
      {"[[1.0, 1.0], [0.0, 1.0]]",
       "[0.0, 1.0]",
       kIdentity,
       "1.0",
       RiccatiForm::Discrete,
       {"2.947122966707013089278655267130328861073", "2.369205407092466546286339431997166552782",
        "2.369205407092466546286339431997166552782", "4.613134260996180131864972367232115363666"},
       {"0.4220824403854534570076841648668376917097", "1.243928853903713585578632935234948810884"}},
      {"[[0.0, 1.0], [-1.0, 0.0]]",
       "[0.0, 1.0]",
       "[[1.0, 0.0], [0.0, 0.5]]",
       "2.0",
       RiccatiForm::Continuous,
       {"2.048643076941190502502609899781838088172", "0.4494897427831780981972840747058913919659",
        "0.4494897427831780981972840747058913919659", "1.672710067863738420677267389061963910065"},
       {"0.224744871391589049098642037352945695983", "0.8363550339318692103386336945309819550326"}},
      {kThird,
       "[0.0, 0.0, 1.0]",
       "[[2.0, 0.5, 0.0], [0.5, 1.0, 0.0], [0.0, 0.0, 3.0]]",
       "0.5",
       RiccatiForm::Discrete,
       {"10.80735684867020152440741207638087129262", "5.696742122681449813085069634191786499948",
        "3.858896371951543247152809664161740361508", "5.696742122681449813085069634191786499948",
        "4.119675098353213795715875677357414897377", "2.56114669012028329097870010511466202221",
        "3.858896371951543247152809664161740361508", "2.56114669012028329097870010511466202221",
        "6.2266074806236285075382803088675569817"},
       {"0.8513769582416140607723353109748311274077", "0.3629879595372879808271465419232524246254",
        "-0.5449196792085626156212857874270645673708"}},
  };
  constexpr slong kPrec = 128;
  int proven = 0;
  for (const ProofProblem& p : problems) {
    const RiccatiOperands o = read_riccati_operands(lit(p.A), lit(p.B), lit(p.Q), lit(p.R)).value();
    const RiccatiBalls balls = riccati_balls(o, p.form);
    const slong n = static_cast<slong>(o.n);
    ArbMatrix reference(n, n);
    for (slong i = 0; i < n * n; ++i)
      arb_set_str(reference.at(i / n, i % n), p.P[static_cast<std::size_t>(i)], 256);
    for (const bool damped : {false, true})
      for (const bool first_only : {false, true})
        for (const double delta : {1e-1, 3e-2, 1e-2, 3e-3, 1e-3, 1e-5, 1e-8, 1e-12, 1e-20}) {
          ArbMatrix centre(n, n);
          for (slong i = 0; i < n; ++i)
            for (slong j = i; j < n; ++j) {
              // Moved symmetrically: the first entry alone, or all but the first by +-delta in turn.
              const bool first = i == 0 && j == 0;
              const double move = first_only ? (first ? delta : 0.0)
                                  : first    ? 0.0
                                             : ((i + j) % 2 == 0 ? delta : -delta);
              arb_set(centre.at(i, j), reference.at(i, j));
              Arb factor;
              arb_set_d(factor.get(), 1.0 + move);
              arb_mul(centre.at(i, j), centre.at(i, j), factor.get(), kPrec);
              arb_get_mid_arb(centre.at(i, j), centre.at(i, j));
              arb_set(centre.at(j, i), centre.at(i, j));
            }
          Linearisation at = linearise(balls, centre, kPrec);
          const slong m = at.J.rows();
          ArbMatrix J(m, m), C(m, m);
          arb_mat_get_mid(J.get(), at.J.get());
          ASSERT_TRUE(arb_mat_approx_inv(C.get(), J.get(), kPrec));
          // Any nonsingular C gives a valid test: one whose rows past the first are damped barely
          // moves those entries, so their boxes are not taken into themselves.
          if (damped)
            for (slong r = 1; r < m; ++r)
              for (slong c = 0; c < m; ++c) arb_mul_2exp_si(C.at(r, c), C.at(r, c), -40);
          const NewtonPoint point{std::move(at), std::move(C)};
          const auto enclosure = prove_stabilising_solution(balls, point, kPrec);
          ASSERT_TRUE(enclosure.ok());
          if (!enclosure.value()) continue;
          ++proven;
          for (slong i = 0; i < n * n; ++i)
            EXPECT_TRUE(arb_contains(enclosure.value()->P.at(i / n, i % n), reference.at(i / n, i % n)))
                << p.A << " delta " << delta << " P entry " << i;
          for (slong i = 0; i < n; ++i) {
            Arb k;
            arb_set_str(k.get(), p.K[static_cast<std::size_t>(i)], 256);
            EXPECT_TRUE(arb_contains(enclosure.value()->K.at(i, 0), k.get()))
                << p.A << " delta " << delta << " K " << i;
          }
        }
  }
  EXPECT_GE(proven, 6);
}

TEST(CheckLqrWeights, RefusesInOrderAndReturnsFloats) {
  const char* const A = "[[0, 1], [0, 0]]";
  const char* const B = "[0, 1]";
  const Case cases[] = {
      {A, B, "[[1, 0], [0, 2]]", "3",
       "([[0.0, 1.0], [0.0, 0.0]], [0.0, 1.0], [[1.0, 0.0], [0.0, 2.0]], 3.0)"},
      {A, B, "[[1, 2], [0, 1]]", "1", "Value(\"Q must be symmetric\")"},
      {A, B, "[[1, 0], [0, -1]]", "1", "Value(\"Q must be positive definite\")"},
      // Semidefinite: the exact minors are 1 and 0.
      {A, B, "[[1, 1], [1, 1]]", "1", "Value(\"Q must be positive definite\")"},
      {A, B, "[[1]]", "1", "Value(\"Q must be n x n\")"},
      {A, B, "[[1, 0], [0, 1]]", "0", "Value(\"R must be positive\")"},
      {A, B, "[[1, 0], [0, 1]]", "'x'", "Value(\"R must be a finite number\")"},
      {A, B, "[[1, 0], [0, -1]]", "0", "Value(\"Q must be positive definite\")"},  // Q before R
      {A, B, "[[1, 0], [0, nan]]", "1", "Value(\"Q must be a finite number\")"},
      {A, "[0, 1, 2]", "[[1, 0], [0, -1]]", "0", "Value(\"B needs between 2 and 2 entries\")"},  // B before Q
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown_named(check_lqr_weights(lit(c.A), lit(c.B), lit(c.Q), lit(c.R))), c.expected)
        << c.A << ", " << c.B << ", " << c.Q << ", " << c.R;
}

}  // namespace matrix_riccati_test
}  // namespace ob::control
