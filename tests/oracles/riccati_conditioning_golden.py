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

mp.dps = 80

SEED = 6271
CASES_PER_KIND = 40
GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_riccati_conditioning.txt"


def matrix(rows):
    return mpmath.matrix([[mpf(v) for v in row] for row in rows])


def column(values):
    return mpmath.matrix([mpf(v) for v in values])


def symmetrised(P):
    return (P + P.T) / 2


def gain_of(A, B, R, P, discrete):
    if discrete:
        PB = P * B
        return (PB.T * A) / (R + (B.T * PB)[0])
    return (B.T * P) / R


def kronecker_lyapunov(Acl, M, discrete):
    """X with Acl^T X + X Acl + M = 0, or Acl^T X Acl - X + M = 0."""
    n = Acl.rows
    K = mpmath.zeros(n * n, n * n)
    rhs = mpmath.zeros(n * n, 1)
    for i in range(n):
        for j in range(n):
            row = i * n + j
            rhs[row] = -M[i, j]
            for k in range(n):
                for l in range(n):
                    if discrete:
                        K[row, k * n + l] = Acl[k, i] * Acl[l, j] - (1 if (k == i and l == j) else 0)
                    else:
                        K[row, k * n + l] = (Acl[k, i] if l == j else 0) + (Acl[l, j] if k == i else 0)
    x = mpmath.lu_solve(K, rhs)
    X = mpmath.zeros(n, n)
    for i in range(n):
        for j in range(n):
            X[i, j] = x[i * n + j]
    return symmetrised(X)


def kleinman_step(A, B, Q, R, P, discrete):
    K = gain_of(A, B, R, P, discrete)
    return kronecker_lyapunov(A - B * K, Q + R * (K.T * K), discrete)


def subspace_solution(A, B, Q, R, discrete):
    n = A.rows
    G = (B * B.T) / R
    H = mpmath.zeros(2 * n, 2 * n)
    if discrete:
        Ait = mpmath.inverse(A).T
        blocks = (A + G * Ait * Q, -G * Ait, -Ait * Q, Ait)
        stable = lambda e: abs(e) < 1
    else:
        blocks = (A, -G, -Q, -A.T)
        stable = lambda e: mpmath.re(e) < 0
    for i in range(n):
        for j in range(n):
            H[i, j], H[i, n + j] = blocks[0][i, j], blocks[1][i, j]
            H[n + i, j], H[n + i, n + j] = blocks[2][i, j], blocks[3][i, j]
    E, V = mpmath.eig(H)
    chosen = [k for k in range(2 * n) if stable(E[k])]
    assert len(chosen) == n, "no stable subspace of the right size"
    X1 = mpmath.matrix(n, n)
    X2 = mpmath.matrix(n, n)
    for c, k in enumerate(chosen):
        for i in range(n):
            X1[i, c], X2[i, c] = V[i, k], V[n + i, k]
    P = X2 * mpmath.inverse(X1)
    return symmetrised(mpmath.matrix([[mpmath.re(P[i, j]) for j in range(n)] for i in range(n)]))


def stabilising_solution(A, B, Q, R, discrete):
    with mp.workdps(40):
        P = subspace_solution(A, B, Q, R, discrete)
    for _ in range(40):
        P_next = kleinman_step(A, B, Q, R, P, discrete)
        change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
        P = P_next
        if change < mpf("1e-40"):
            return P
    raise AssertionError(f"the solution did not settle: {change}")


def closed_loop_is_stable(A, B, K, discrete):
    poles = mpmath.eig(A - B * K, left=False, right=False) if A.rows > 1 else [(A - B * K)[0, 0]]
    return all((abs(p) < 1) if discrete else (mpmath.re(p) < 0) for p in poles)


def answer(problem):
    name, key, A_rows, B_values, Q_rows, R_value = problem
    discrete = key == "ctrl_dlqr"
    A = matrix(A_rows)
    if key == "ctrl_kalman_bucy":
        A = A.T
    B, Q, R = column(B_values), matrix(Q_rows), mpf(R_value)
    P = stabilising_solution(A, B, Q, R, discrete)
    K = gain_of(A, B, R, P, discrete)
    assert closed_loop_is_stable(A, B, K, discrete), name + ": the closed loop is not stable"
    gain = [float(k) for k in K]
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


def text(x):
    if isinstance(x, list):
        return "[" + ", ".join(text(v) for v in x) + "]"
    return repr(float(x))


def main():
    rng = random.Random(SEED)
    problems = [slow_estimator(rng, i + 1) for i in range(CASES_PER_KIND)]
    problems += [unstable_pair(rng, i + 1) for i in range(CASES_PER_KIND)]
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
