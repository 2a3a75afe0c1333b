#!/usr/bin/python3
"""Golden file of ill-conditioned Riccati problems, tests/golden/control_riccati_conditioning.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/riccati_conditioning_golden.py

CI never runs this script: tests/capabilities/riccati_sweep_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every input is taken exactly as the double it is. The stabilising solution of the regulator
equation (for ctrl_kalman_bucy the dual one, of A^T and C) starts from the stable invariant
subspace of the Hamiltonian (continuous) or symplectic (discrete) matrix, found with mpmath's eig
at 40 significant digits, and is corrected by Kleinman (Hewer) steps at 80 digits, each solving
the step's Lyapunov equation in Kronecker form by mpmath's LU, until a step changes it by less
than 1e-40 of its size. The closed loop of the result is checked to be stable. The gain and P
are written as the doubles nearest to them.

Cases
-----
- slow_estimator_*: ctrl_kalman_bucy on 5-state plants whose slow mode pair is a million times
  slower than the rest: A = T J T^-1, J holding the pair 1e-6 (s +- w i), s in [-1, 1] (so the
  slow pair is stable or unstable), w in [0.2, 1.5], and three modes with real parts in [-3, 3]
  (real, or a pair and a real one); T has entries in [-2, 2] with two decimals and a determinant
  above 0.5; A is the product rounded to doubles. C has entries in [-3, 3] with two decimals, W
  is symmetric and diagonally dominant with entries of about 1e3, V = 0.38.
- unstable_pair_*: ctrl_dlqr on plants of order 2 to 5 with two unstable modes lam and
  lam (1 + d), |lam| in [1.05, 2], d = 10^u with u uniform in [-9, -3], the rest real in
  (-0.9, 0.9): a nearly uncontrollable unstable pair, so P grows as 1/d^2 (up to about 1e18).
  A = T J T^-1 as above, B has entries in [-3, 3] with two decimals, Q is symmetric and
  diagonally dominant with two decimals, R = 10^u, u in [-1, 1], to three significant digits.
- gain_digits_<seed>_<index>: the same nearly uncontrollable unstable pair for ctrl_dlqr,
  ctrl_lqr (lam in [0.05, 2], the rest real in [-3, -0.1]) and ctrl_kalman_bucy (the lqr plant's
  transpose as A, so that (A^T, C) is the pair), of order 2 to 6, drawn by
  nearly_uncontrollable_problems(seed, 300) for the seeds 2 to 7. Kept are 34 of those 1800
  whose gain a P correct to its own rounding still leaves off by more than the rounding of its
  12 shown digits (by up to 1.6e-8 of the gain): they test that the gain's digits are proven
  apart from P's. Each must be answered to its shown digits or refused.
- update_gain_<seed>_<index>: ctrl_discrete_kalman_gain on the dlqr plant's transpose as A (so
  that (A^T, C) is the nearly uncontrollable pair) with its B as C, drawn by
  nearly_unobservable_filters(seed, 300). In most of the 1800 draws of seeds 2 to 7 a gain
  formed from P rounded to doubles misses the rounding of its 12 digits (by up to 5.4e-2 of the
  gain): P is huge along a direction C barely reads, and P C^T cancels. Kept are 31 such draws
  among the first 40 of seed 2 and the two where the cancellation is worst (update_gain_4_77,
  update_gain_6_59): they test that the update gain is enclosed from the Riccati solution, not
  from P's doubles. Each must be answered to its shown digits or refused. Their gain is P C^T / (R + C P C^T) and their P the
  prior covariance.
- spread_poles_*: ctrl_lqr and ctrl_kalman_bucy on plants of order 2 whose closed-loop poles lie
  more than 2^100 from the doubling's Cayley shift, slower or faster (B or C of 1e150, A of
  2e-150 or 1e-300): each solved at twice the inputs' decimal span more digits. Each must be
  answered to its shown digits.
- range_end_*: an update gain of 1e-301 beside P of 1 (C of 1e300), whose Newton steps were
  measured on doubles and overflowed; and ctrl_lqr with B of 1e-150, P of 1.6e301 and a gain
  entry of -2.5e-151 that cancels between two entries of 8e300, which took more than a second;
  and ctrl_lqr with every input near 1e-300 (P and K of about 1, poles near -3e-300), whose
  poles the Cayley shift of 1 + |A| left within 1e-300 of the unit circle.
  Each must be answered to its shown digits.

File format: tab-separated fields, lists as [a, b]:
    name  key  A  B  Q  R  gain  P
with the inputs in the order of the capability (A, C, W, V for the filter).
"""

import multiprocessing
import random
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

import riccati_oracle
from riccati_oracle import column, gain_of, matrix

mp.dps = 80

SEED = 6271
CASES_PER_KIND = 40
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_riccati_conditioning.txt"


def span_digits(values):
    """The decimal orders of magnitude between the smallest and the largest nonzero input."""
    sizes = [abs(mpf(v)) for v in values if v != 0]
    return int(mpmath.log10(max(sizes) / min(sizes))) + 1


def stabilising_solution(A, B, Q, R, discrete, extra):
    # Settled to the extra digits too: a gain that cancels between entries of P (B of 1e-150, P of
    # 8e300, K of 2.5e-151) reads P that far below its size. Where the subspace's start does not
    # stabilise (a double closed-loop pole, whose eigenvectors eig does not separate), Bass's
    # start does, and its steps gain a bit each until they near the solution.
    settled = mpf(10) ** -(40 + extra)
    P = riccati_oracle.stabilising_solution(A, B, Q, R, discrete, 40 + extra, 40 + 4 * extra, settled)
    if discrete or closed_loop_is_stable(A, B, gain_of(A, B, R, P, False), False):
        return P
    start = riccati_oracle.bass_start(A, B, R)
    return riccati_oracle.stabilising_solution(A, B, Q, R, False, 0, 40 + 4 * extra, settled, start)


def closed_loop_is_stable(A, B, K, discrete):
    poles = mpmath.eig(A - B * K, left=False, right=False) if A.rows > 1 else [(A - B * K)[0, 0]]
    return all((abs(p) < 1) if discrete else (mpmath.re(p) < 0) for p in poles)


DISCRETE = ("ctrl_dlqr", "ctrl_discrete_kalman_gain")
FILTERS = ("ctrl_kalman_bucy", "ctrl_discrete_kalman_gain")


def answer(problem):
    # The solution's entries and poles spread as the inputs do, and so do the digits the subspace,
    # the steps and the poles lose: each problem is taken at twice its inputs' span more digits.
    extra = 2 * span_digits([x for M in problem[2:5] for x in (M if not isinstance(M[0], list) else sum(M, []))]
                            + [problem[5]])
    with mp.workdps(mp.dps + extra):
        return answer_at(problem, extra)


def answer_at(problem, extra):
    name, key, A_rows, B_values, Q_rows, R_value = problem
    discrete = key in DISCRETE
    A = matrix(A_rows)
    if key in FILTERS:
        A = A.T
    B, Q, R = column(B_values), matrix(Q_rows), mpf(R_value)
    P = stabilising_solution(A, B, Q, R, discrete, extra)
    K = gain_of(A, B, R, P, discrete)
    assert closed_loop_is_stable(A, B, K, discrete), name + ": the closed loop is not stable"
    # The discrete filter shows the measurement-update gain P C^T / (R + C P C^T).
    shown = (P * B) / (R + (B.T * P * B)[0]) if key == "ctrl_discrete_kalman_gain" else K
    gain = [float(k) for k in shown]
    solution = [[float(P[i, j]) for j in range(P.cols)] for i in range(P.rows)]
    return problem, gain, solution


# ---- Random problems.

def two_decimals(rng, low, high):
    return round(rng.uniform(low, high), 2)


def similar_to(rng, J):
    """T J T^-1 rounded to doubles, T with two-decimal entries and a determinant above 0.5."""
    n = len(J)
    while True:
        T = matrix([[two_decimals(rng, -2, 2) for _ in range(n)] for _ in range(n)])
        if abs(mpmath.det(T)) > 0.5:
            break
    A = T * matrix(J) * mpmath.inverse(T)
    return [[float(A[i, j]) for j in range(n)] for i in range(n)]


def dominant_weight(rng, n, size):
    W = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1, n):
            W[i][j] = W[j][i] = round(rng.uniform(-0.3, 0.3) * size, 2)
    for i in range(n):
        W[i][i] = round(sum(abs(x) for x in W[i]) + rng.uniform(0.1, 1.0) * size, 2)
    return W


def slow_estimator(rng, index):
    n = 5
    J = [[0.0] * n for _ in range(n)]
    s, w = rng.uniform(-1, 1) * 1e-6, rng.uniform(0.2, 1.5) * 1e-6
    J[0][0], J[0][1], J[1][0], J[1][1] = s, w, -w, s
    if rng.random() < 0.5:
        for i in range(2, n):
            J[i][i] = rng.uniform(-3, 3)
    else:
        re, im = rng.uniform(-3, 3), rng.uniform(0.2, 3)
        J[2][2], J[2][3], J[3][2], J[3][3] = re, im, -im, re
        J[4][4] = rng.uniform(-3, 3)
    A = similar_to(rng, J)
    C = [two_decimals(rng, -3, 3) for _ in range(n)]
    while not any(C):
        C = [two_decimals(rng, -3, 3) for _ in range(n)]
    return (f"slow_estimator_{index}", "ctrl_kalman_bucy", A, C, dominant_weight(rng, n, 1e3), 0.38)


def unstable_pair(rng, index):
    n = rng.randint(2, 5)
    lam = rng.choice([-1, 1]) * rng.uniform(1.05, 2.0)
    d = 10 ** rng.uniform(-9, -3)
    J = [[0.0] * n for _ in range(n)]
    J[0][0], J[1][1] = lam, lam * (1 + d)
    for i in range(2, n):
        J[i][i] = rng.uniform(-0.9, 0.9)
    A = similar_to(rng, J)
    B = [two_decimals(rng, -3, 3) for _ in range(n)]
    R = float(f"{10 ** rng.uniform(-1, 1):.3g}")
    return (f"unstable_pair_{index}", "ctrl_dlqr", A, B, dominant_weight(rng, n, 1.0), R)


def nearly_uncontrollable_plant(rng, key, n):
    if key in DISCRETE:
        lam = rng.choice([-1, 1]) * rng.uniform(1.05, 2.0)
        rest = lambda: rng.uniform(-0.9, 0.9)
    else:
        lam = rng.uniform(0.05, 2.0)
        rest = lambda: -rng.uniform(0.1, 3.0)
    d = 10 ** rng.uniform(-9, -3)
    J = [[0.0] * n for _ in range(n)]
    J[0][0], J[1][1] = lam, lam * (1 + d)
    for i in range(2, n):
        J[i][i] = rest()
    A = similar_to(rng, J)
    B = [two_decimals(rng, -3, 3) for _ in range(n)]
    Q = dominant_weight(rng, n, 1.0)
    R = float(f"{10 ** rng.uniform(-1, 1):.3g}")
    if key in FILTERS:
        A = [list(row) for row in zip(*A)]
    return A, B, Q, R


def nearly_uncontrollable_problems(seed, count):
    rng = random.Random(seed)
    problems = []
    for index in range(count):
        key = rng.choice(["ctrl_dlqr", "ctrl_lqr", "ctrl_kalman_bucy"])
        A, B, Q, R = nearly_uncontrollable_plant(rng, key, rng.randint(2, 6))
        problems.append((f"gain_digits_{seed}_{index}", key, A, B, Q, R))
    return problems


# The draws, by seed, whose gain misses its 12 digits unless it is proven apart from P.
WRONG_GAIN_DRAWS = {
    2: [83, 117, 135],
    3: [49, 234, 294],
    4: [22, 80, 232, 252, 290, 297],
    5: [34, 57, 122, 178, 180, 187, 188, 206, 226, 264, 290],
    6: [95, 102, 116, 127, 153, 173, 238],
    7: [3, 15, 138, 160],
}


def nearly_unobservable_filters(seed, count):
    rng = random.Random(seed)
    key = "ctrl_discrete_kalman_gain"
    problems = []
    for index in range(count):
        A, C, Q, R = nearly_uncontrollable_plant(rng, key, rng.randint(2, 6))
        problems.append((f"update_gain_{seed}_{index}", key, A, C, Q, R))
    return problems


# The filters, by seed, whose update gain formed from P's doubles misses its 12 digits: those
# among the first 40 draws of seed 2, and the two with the worst cancellation of seeds 2 to 7.
WRONG_UPDATE_GAIN_DRAWS = {
    2: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20, 22, 23, 25, 26, 27, 28, 30, 31, 34, 35,
        36, 38],
    4: [77],
    6: [59],
}


# Closed loops whose poles lie more than 2^100 from the doubling's Cayley shift 1 + |A|_inf, on
# either side (a pole of -8.9e-151 beside -3.87, of -2.2e150 beside -2.4), and a plant of 1e-300
# whose P is 2.7e300: each within the double range, and each was refused as not proven.
SPREAD_POLES = [
    ("spread_poles_slow", "ctrl_lqr", [[0, 0], [0, 2e-150]], [-1, 2], [[3, 0], [0, 3]], 1),
    ("spread_poles_fast", "ctrl_lqr", [[0, 1], [3, 0]], [1e150, -1e150], [[2, 0], [0, 3]], 1),
    ("spread_poles_fast_unstable", "ctrl_lqr", [[-2, 0], [0, 3]], [-2e150, -1e150], [[1, 0], [0, 3]], 1),
    ("spread_poles_tiny_plant", "ctrl_lqr", [[0, 3e-300], [3e-300, -2e-300]], [1, -1], [[2, 0], [0, 1]], 1),
    ("spread_poles_fast_filter", "ctrl_kalman_bucy", [[0, 1], [1, 0]], [2e150, 1e150], [[1, 0], [0, 1]], 1),
    ("spread_poles_tiny_filter", "ctrl_kalman_bucy", [[1e-300, 3e-300], [0, 2e-300]], [1, -2], [[3, 0], [0, 2]], 1),
    ("range_end_huge_output", "ctrl_discrete_kalman_gain", [[-2, 0], [1, -2]], [1e300, -2e300], [[2, 0], [0, 1]], 1),
    ("range_end_cancelling_gain", "ctrl_lqr", [[2, -2], [0, 2]], [-1e-150, 1e-150], [[3, 0], [0, 1]], 1),
    ("range_end_tiny_weights", "ctrl_lqr", [[-2e-300, 1e-300], [0, 3e-300]], [0, -1e-300],
     [[1e-300, 0], [0, 1e-300]], 1e-300),
]


def drawn_problems(draw, chosen):
    problems = []
    for seed, indices in chosen.items():
        drawn = draw(seed, 300)
        problems += [drawn[i] for i in indices]
    return problems


def text(x):
    if isinstance(x, list):
        return "[" + ", ".join(text(v) for v in x) + "]"
    return repr(float(x))


def main():
    rng = random.Random(SEED)
    problems = [slow_estimator(rng, i + 1) for i in range(CASES_PER_KIND)]
    problems += [unstable_pair(rng, i + 1) for i in range(CASES_PER_KIND)]
    problems += drawn_problems(nearly_uncontrollable_problems, WRONG_GAIN_DRAWS)
    problems += drawn_problems(nearly_unobservable_filters, WRONG_UPDATE_GAIN_DRAWS)
    problems += SPREAD_POLES
    with multiprocessing.Pool(4) as pool:
        answers = pool.map(answer, problems)
    lines = [
        "# Written by tests/oracles/riccati_conditioning_golden.py with mpmath at 80 digits; do not edit by hand.",
        "# name\tkey\tA\tB\tQ\tR\tgain\tP",
    ]
    for (name, key, A, B, Q, R), gain, P in answers:
        lines.append("\t".join([name, key, text(A), text(B), text(Q), text(R), text(gain), text(P)]))
    GOLDEN.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(answers)} cases to {GOLDEN}", file=sys.stderr)


if __name__ == "__main__":
    main()
