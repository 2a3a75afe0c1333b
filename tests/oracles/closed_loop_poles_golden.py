#!/usr/bin/python3
"""Golden file of the Riccati capabilities' closed-loop poles, tests/golden/control_closed_loop_poles.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/closed_loop_poles_golden.py

CI never runs this script: tests/capabilities/closed_loop_poles_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every input is taken exactly as the double it is. The stabilising solution of the regulator
equation (for ctrl_kalman_bucy the dual one, of A^T and C) comes from the stable invariant
subspace of the Hamiltonian (continuous) or symplectic (discrete) matrix, found with mpmath's
eig at 20 significant digits, then corrected by Kleinman (Hewer) steps at 60 digits until a
step changes it by less than 1e-45 of its size. The poles are the eigenvalues of A - B K
(A^T - C L for the filter) built from that gain, by mpmath's eig at 60 digits; the gain is
written rounded to 12 significant digits, as the capabilities report it. The poles are those of
the solution's gain, not of its 12-digit print: a closed loop far from normal (the discrete
ones with a pole near the origin beside a large gain) moves its poles by up to 1e-6 of their
size with the last printed digit of the gain.

Cases
-----
Named cases first (an estimator with one pole far beside five slow ones), then for each of
ctrl_lqr, ctrl_kalman_bucy and ctrl_dlqr 210 random problems of order 1 to 6. In two of three
the plant's poles are widely spread: for the continuous capabilities one or two fast real poles
between -2000 and -50 beside slow real poles and complex pairs with real parts in [-3, 3]; for
the discrete one, one or two poles near the origin (|z| below 0.05) beside poles of modulus 0.3
to 1.6 and, in some, one of modulus 5 to 40. Such a plant is T J T^-1 with J its real Jordan
form and T a random well-conditioned matrix, its entries rounded to six significant digits. In
the other third A has random entries in [-2, 2] with two decimals. B (or C) has entries in
[-3, 3] with two decimals, Q (or W) is symmetric and diagonally dominant with two decimals, and
R (or V) is 10^u, u uniform in [-3, 2], to three significant digits.

With every pole the file gives its sensitivity to the gain: how far it moves against its own
modulus, to first order, when each entry of the gain moves by the size of the largest entry. A
gain right to a relative e of its largest entry (the capabilities' gains are held to 1e-11) fixes
each pole to its sensitivity times e; a closed loop far from normal (a gain of 1e3 whose poles
all lie within the unit circle) has small poles of sensitivity 1e4 and more.

File format: tab-separated fields, lists as [a, b]:
    name  key  A  B  Q  R  gain  poles  sensitivities
where poles is a list of [re, im] pairs ascending by real part, then imaginary part, and
sensitivities the list of the poles' sensitivities in the same order.
"""

import multiprocessing
import random
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

import riccati_oracle
from riccati_oracle import column, gain_of, matrix

mp.dps = 60

SEED = 3917
CASES_PER_KEY = 210
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_closed_loop_poles.txt"


def rounded(x, digits):
    return float(f"{float(x):.{digits}g}")


def stabilising_solution(A, B, Q, R, discrete):
    return riccati_oracle.stabilising_solution(A, B, Q, R, discrete, 20, 8, mpf("1e-45"))


def eigenvalues(M):
    # mpmath's eig answers a 1 x 1 matrix with its eigenvectors whatever it is asked.
    E = [M[0, 0]] if M.rows == 1 else mpmath.eig(M, left=False, right=False)
    return sorted(E, key=lambda e: (float(mpmath.re(e)), float(mpmath.im(e))))


def answer(key, A_rows, B_values, Q_rows, R_value):
    discrete = key == "ctrl_dlqr"
    A = matrix(A_rows)
    if key == "ctrl_kalman_bucy":
        A = A.T
    B, Q, R = column(B_values), matrix(Q_rows), mpf(R_value)
    P = stabilising_solution(A, B, Q, R, discrete)
    K = gain_of(A, B, R, P, discrete)
    poles = eigenvalues(A - B * K)
    gain = [rounded(float(k), 12) for k in K]
    for p in poles:
        assert (abs(p) < 1) if discrete else (mpmath.re(p) < 0), "the closed loop is not stable"
    return (gain, [[float(mpmath.re(p)), float(mpmath.im(p)) if abs(mpmath.im(p)) > abs(p) * mpf("1e-40") else 0.0]
                   for p in poles], sensitivities(A, B, K))


def sensitivities(A, B, K):
    """For each pole of A - B K (ascending as eigenvalues() sorts them), how far it moves against
    its own modulus, to first order, when every entry of the gain moves by the largest entry's
    size: a gain right to a relative e of its largest entry fixes the pole to e times that."""
    M = A - B * K
    n = M.rows
    if n == 1:
        values, left, right = [M[0, 0]], mpmath.matrix([[1]]), mpmath.matrix([[1]])
    else:
        values, left, right = mpmath.eig(M, left=True, right=True)
    largest = max(abs(k) for k in K)
    moves = []
    for k in range(n):
        y = [left[k, i] for i in range(n)]
        x = [right[i, k] for i in range(n)]
        yB = abs(mpmath.fsum(y[i] * B[i] for i in range(n)))
        x_size = mpmath.fsum(abs(x[j]) for j in range(n))
        yx = abs(mpmath.fsum(y[i] * x[i] for i in range(n)))
        moves.append((values[k], yB * x_size * largest / yx / abs(values[k])))
    moves.sort(key=lambda m: (float(mpmath.re(m[0])), float(mpmath.im(m[0]))))
    return [rounded(float(m[1]), 2) for m in moves]


# ---- Random problems.


def two_decimals(rng, low, high):
    return round(rng.uniform(low, high), 2)


def nonzero_vector(rng, n):
    while True:
        v = [two_decimals(rng, -3, 3) for _ in range(n)]
        if any(v):
            return v


def dominant_weight(rng, n):
    W = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(i + 1, n):
            W[i][j] = W[j][i] = two_decimals(rng, -0.4, 0.4)
    for i in range(n):
        W[i][i] = round(sum(abs(W[i][j]) for j in range(n) if j != i) + rng.uniform(0.5, 3), 2)
    return W


def scalar_weight(rng):
    return rounded(10 ** rng.uniform(-3, 2), 3)


def jordan_form(blocks, n):
    """The real Jordan form of the given poles: a float for a real pole, (re, im) for a pair."""
    J = mpmath.zeros(n, n)
    k = 0
    for b in blocks:
        if isinstance(b, tuple):
            J[k, k] = J[k + 1, k + 1] = b[0]
            J[k, k + 1], J[k + 1, k] = b[1], -b[1]
            k += 2
        else:
            J[k, k] = b
            k += 1
    return J


def slow_blocks(rng, count, real_pole, complex_pair):
    blocks = []
    while count > 0:
        if count >= 2 and rng.random() < 0.4:
            blocks.append(complex_pair(rng))
            count -= 2
        else:
            blocks.append(real_pole(rng))
            count -= 1
    return blocks


def continuous_spread_poles(rng, n):
    fast = [-rounded(rng.uniform(50, 2000), 4) for _ in range(min(n, rng.choice([1, 2])))]
    slow = slow_blocks(rng, n - len(fast), lambda r: rounded(r.uniform(-3, 3), 3),
                       lambda r: (rounded(r.uniform(-3, 3), 3), rounded(r.uniform(0.2, 3), 3)))
    return fast + slow


def discrete_spread_poles(rng, n):
    fast = [rounded(rng.choice([-1, 1]) * rng.uniform(0.0005, 0.05), 3) for _ in range(min(n, rng.choice([1, 2])))]
    far = [rounded(rng.choice([-1, 1]) * rng.uniform(5, 40), 3)] if n - len(fast) >= 1 and rng.random() < 0.3 else []

    def pair(r):
        modulus, angle = r.uniform(0.3, 1.6), r.uniform(0.1, 3.0)
        return (rounded(modulus * mpmath.cos(angle), 3), rounded(modulus * mpmath.sin(angle), 3))

    slow = slow_blocks(rng, n - len(fast) - len(far), lambda r: rounded(r.choice([-1, 1]) * r.uniform(0.3, 1.6), 3), pair)
    return fast + far + slow


def spread_matrix(rng, n, discrete):
    blocks = (discrete_spread_poles if discrete else continuous_spread_poles)(rng, n)
    rng.shuffle(blocks)
    J = jordan_form(blocks, n)
    T = mpmath.matrix([[(1 if i == j else 0) + rng.uniform(-0.5, 0.5) for j in range(n)] for i in range(n)])
    A = T * J * mpmath.inverse(T)
    return [[rounded(float(A[i, j]), 6) for j in range(n)] for i in range(n)]


def random_problem(rng, key):
    n = rng.choice([1, 2, 3, 4, 4, 5, 5, 6, 6, 6])
    spread = n >= 2 and rng.random() < 2 / 3
    if spread:
        A = spread_matrix(rng, n, key == "ctrl_dlqr")
    else:
        A = [[two_decimals(rng, -2, 2) for _ in range(n)] for _ in range(n)]
    return A, nonzero_vector(rng, n), dominant_weight(rng, n), scalar_weight(rng)


# ---- Output.


def text(x):
    if isinstance(x, list):
        return "[" + ", ".join(text(v) for v in x) + "]"
    return repr(float(x))


NAMED = [
    ("far_estimator_pole", "ctrl_kalman_bucy",
     [[4, 5, -1, 1, 3, 2], [4, 2, -1, 3, 6, -3], [-3, 3, 1, 4, 5, 5], [2, 5, 5, 4, -4, -6],
      [6, 5, 0, -2, 3, -6], [-1, -2, -6, -6, -4, -2]],
     [3, -4, 4, -1, -1, -2],
     [[1, 0, 0, 0, 0, 0], [0, 2, 0, 0, 0, 0], [0, 0, 5, 0, 0, 0], [0, 0, 0, 4, 0, 0], [0, 0, 0, 0, 5, 0],
      [0, 0, 0, 0, 0, 7]],
     0.001),
]


def case_line(problem):
    name, key, A, B, Q, R = problem
    A = [[float(v) for v in row] for row in A]
    B = [float(v) for v in B]
    Q = [[float(v) for v in row] for row in Q]
    gain, poles, bound = answer(key, A, B, Q, float(R))
    return "\t".join([name, key, text(A), text(B), text(Q), text(R), text(gain), text(poles), text(bound)])


def main():
    rng = random.Random(SEED)
    problems = [(name, key, A, B, Q, R) for name, key, A, B, Q, R in NAMED]
    for key in ("ctrl_lqr", "ctrl_kalman_bucy", "ctrl_dlqr"):
        for k in range(CASES_PER_KEY):
            problems.append((f"{key[5:]}_{k + 1}", key) + random_problem(rng, key))
    lines = [
        "# Written by tests/oracles/closed_loop_poles_golden.py with mpmath at 60 digits; do not edit by hand.",
        "# name<TAB>key<TAB>A<TAB>B<TAB>Q<TAB>R<TAB>gain<TAB>poles<TAB>sensitivities",
    ]
    with multiprocessing.Pool(3) as pool:
        for line in pool.imap(case_line, problems):
            lines.append(line)
            print(line.split("\t")[0], file=sys.stderr)
    GOLDEN.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
