#!/usr/bin/python3
"""Golden files of the Riccati proof's sweeps, against the oracle of riccati_oracle.py:

- tests/golden/control_riccati_fresh_seeds.txt: nearly uncontrollable and nearly unobservable
  problems drawn by the conditioning golden's generators (riccati_conditioning_golden.py) with
  seeds no other golden row uses (50 to 52): for each seed 150 draws of
  nearly_uncontrollable_problems (ctrl_dlqr, ctrl_lqr, ctrl_kalman_bucy, order 2 to 6, P up to
  about 1e20) and 50 of nearly_unobservable_filters (ctrl_discrete_kalman_gain).
- tests/golden/control_riccati_scales.txt: expensive and cheap control. 12 random plants for each
  of ctrl_lqr and ctrl_dlqr, order 2 to 6 (A and B with two-decimal entries in [-2, 2] and
  [-3, 3], mostly with unstable modes), Q diagonally dominant with two decimals; each with
  R = 10^k, k = -40, -30, ..., 40, and with R = 1 and Q scaled by 10^k, k = -40, -30, 30, 40.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/riccati_proof_golden.py

CI never runs this script; tests/capabilities/riccati_sweep_test.cpp reads the committed files.
The output is deterministic (fixed seeds, no clock).

Each problem's inputs are taken exactly as the doubles they are; the stabilising solution comes
from the stable subspace at 80 digits corrected by Kleinman (Hewer) steps at 120 digits until a
step changes it by less than 1e-100 of its size (from the subspace at 160 digits where that does
not reach a stabilising solution: cheap control puts closed-loop poles 1e20 times apart), and its
closed loop is checked stable. Written
are each shown quantity's entries (the gain: K, L, or the discrete filter's update gain
P C^T / (R + C P C^T); and P) correctly rounded to 12 significant digits, and the problem's
sensitivity: the largest change of an entry, relative to the entry, when every input entry is
moved by a random relative 1e-15 (the solution of the moved problem by the same steps from the
first). A problem whose sensitivity is below 1e-12 has its 12 digits determined by its inputs.

File format: tab-separated fields, lists as [a, b]:
    name  key  A  B  Q  R  gain  P  sensitivity
with the inputs in the order of the capability (A, C, W, V for the filter).
"""

import multiprocessing
import random
import sys
from decimal import ROUND_HALF_EVEN, Decimal
from pathlib import Path

import mpmath
from mpmath import mp, mpf

import riccati_oracle
from riccati_conditioning_golden import (DISCRETE, FILTERS, dominant_weight, nearly_uncontrollable_problems,
                                         nearly_unobservable_filters, text, two_decimals)
from riccati_oracle import column, gain_of, matrix

mp.dps = 120
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
FRESH_SEEDS = (50, 51, 52)
PERTURBATION = mpf("1e-15")


def shown_quantities(key, A, B, Q, R, P):
    discrete = key in DISCRETE
    K = gain_of(A, B, R, P, discrete)
    if key == "ctrl_discrete_kalman_gain":
        K = (P * B) / (R + (B.T * P * B)[0])
    return list(K), [P[i, j] for i in range(P.rows) for j in range(P.cols)]


def is_stabilising(key, A, B, R, P):
    discrete = key in DISCRETE
    Acl = A - B * gain_of(A, B, R, P, discrete)
    poles = mpmath.eig(Acl, left=False, right=False) if A.rows > 1 else [Acl[0, 0]]
    return all((abs(p) < 1) if discrete else (mpmath.re(p) < 0) for p in poles)


def from_subspace(key, A, B, Q, R):
    """The subspace at 80 digits, or at 160 when the steps from there do not settle on a
    stabilising solution (cheap control: the closed loop's fast poles are 1e20 times the slow)."""
    for start_digits in (80, 160):
        try:
            with mp.workdps(max(mp.dps, start_digits + 40)):
                P = riccati_oracle.stabilising_solution(A, B, Q, R, key in DISCRETE, start_digits, 60,
                                                        mpf("1e-100"))
                if is_stabilising(key, A, B, R, P):
                    return P
        except AssertionError:
            pass
    raise AssertionError("no stabilising solution found")


def from_start(key, A, B, Q, R, P):
    """Newton's steps from the unmoved problem's solution; the subspace when they leave it
    unstable (the moved problem is then far from the first)."""
    for _ in range(60):
        P_next = riccati_oracle.kleinman_step(A, B, Q, R, P, key in DISCRETE)
        change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
        P = P_next
        if change < mpf("1e-100"):
            break
    return P if is_stabilising(key, A, B, R, P) else from_subspace(key, A, B, Q, R)


def moved(rng, M):
    return M.apply(lambda x: x * (1 + PERTURBATION * mpf(rng.uniform(-1, 1))))


def twelve_digits(x):
    d = Decimal(mpmath.nstr(x, 40, min_fixed=1, max_fixed=0))
    if d == 0:
        return "0.0"
    exponent = d.adjusted() - 11
    return repr(float(d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_EVEN)))


def problem_matrices(problem):
    """A (transposed for the filters, whose Riccati equation is the regulator's of the dual), B, Q
    and R of a problem, as mpmath values."""
    _, key, A_rows, B_values, Q_rows, R_value = problem
    A = matrix(A_rows)
    if key in FILTERS:
        A = A.T
    return A, column(B_values), matrix(Q_rows), mpf(R_value)


def shown_matrix(entries, n):
    """The n x n matrix of the entries, row by row, each as its twelve digits."""
    return [[twelve_digits(entries[i * n + j]) for j in range(n)] for i in range(n)]


def answer(problem):
    name, key = problem[0], problem[1]
    A, B, Q, R = problem_matrices(problem)
    P = from_subspace(key, A, B, Q, R)
    gain, entries = shown_quantities(key, A, B, Q, R, P)
    rng = random.Random(name)
    A2, B2, Q2 = moved(rng, A), moved(rng, B), moved(rng, Q)
    Q2 = (Q2 + Q2.T) / 2
    R2 = R * (1 + PERTURBATION * mpf(rng.uniform(-1, 1)))
    gain2, entries2 = shown_quantities(key, A2, B2, Q2, R2, from_start(key, A2, B2, Q2, R2, P))
    sensitivity = max(abs(b - a) / abs(a) for a, b in zip(gain + entries, gain2 + entries2) if a != 0)
    return problem, [twelve_digits(g) for g in gain], shown_matrix(entries, A.rows), float(sensitivity)


def scaled_plant(rng, key, index):
    n = rng.randint(2, 6)
    A = [[two_decimals(rng, -2, 2) for _ in range(n)] for _ in range(n)]
    B = [two_decimals(rng, -3, 3) for _ in range(n)]
    Q = dominant_weight(rng, n, 1.0)
    problems = []
    for k in range(-40, 41, 10):
        problems.append((f"scale_{key}_{index}_R1e{k}", key, A, B, Q, float(f"1e{k}")))
    for k in (-40, -30, 30, 40):
        Qk = [[q * float(f"1e{k}") for q in row] for row in Q]
        problems.append((f"scale_{key}_{index}_Q1e{k}", key, A, B, Qk, 1.0))
    return problems


def fresh_seed_problems():
    problems = []
    for seed in FRESH_SEEDS:
        problems += nearly_uncontrollable_problems(seed, 150)
        problems += nearly_unobservable_filters(seed, 50)
    return problems


def scale_problems():
    rng = random.Random(9041)
    problems = []
    for key in ("ctrl_lqr", "ctrl_dlqr"):
        for index in range(12):
            problems += scaled_plant(rng, key, index)
    return problems


def literal(x):
    if isinstance(x, list):
        return "[" + ", ".join(literal(v) for v in x) + "]"
    return x if isinstance(x, str) else text(x)


def write(path, problems, pool):
    lines = [
        "# Written by tests/oracles/riccati_proof_golden.py with mpmath at 120 digits; do not edit by hand.",
        "# name\tkey\tA\tB\tQ\tR\tgain\tP\tsensitivity",
    ]
    for (name, key, A, B, Q, R), gain, P, sensitivity in pool.map(answer, problems, chunksize=4):
        fields = [name, key, text(A), text(B), text(Q), text(R), literal(gain), literal(P), repr(sensitivity)]
        lines.append("\t".join(fields))
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(problems)} cases to {path}", file=sys.stderr)


def main():
    with multiprocessing.Pool(3) as pool:
        write(GOLDEN / "control_riccati_scales.txt", scale_problems(), pool)
        write(GOLDEN / "control_riccati_fresh_seeds.txt", fresh_seed_problems(), pool)


if __name__ == "__main__":
    main()
