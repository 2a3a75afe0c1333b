"""Writes tests/golden/control_riccati_textbook.txt: textbook discrete regulators (ctrl_dlqr) and
discrete Kalman filters (ctrl_discrete_kalman_gain) of small integer models with pure delays
(shift chains, singular A) and decoupled states (diagonal A), whose solutions hold exact zeros in
P or the gain, or put a closed-loop pole at exactly 0. The three worked problems come first; the
rest are drawn from seed 640, which no other golden uses.

A singular A has no symplectic pencil inverse, so the solution is the structure-preserving
doubling at 100 digits (E = A, G = B B^T / R, H = Q), corrected by Hewer steps at 120 digits until
a step moves P by less than 1e-100 of its size, and checked to stabilise the closed loop.

Line format, tab-separated (the Riccati sweeps' own):
    name  key  A  B (or C)  Q  R  gain (K, or the filter's update gain) to 12 digits  P to 12 digits
"""

import random
import sys
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

import riccati_oracle
from riccati_conditioning_golden import FILTERS, text
from riccati_proof_golden import is_stabilising, literal, problem_matrices, shown_matrix, shown_quantities, twelve_digits

mp.dps = 120
GOLDEN = Path(__file__).resolve().parent.parent / "golden"
SEED = 640
PER_KEY = 64


def solution(key, A, B, Q, R):
    with mp.workdps(100):
        P = riccati_oracle.doubling(A, B, Q, R, mpf("1e-90"))
    for _ in range(60):
        P_next = riccati_oracle.kleinman_step(A, B, Q, R, P, True)
        change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
        P = P_next
        if change < mpf("1e-100"):
            break
    assert is_stabilising(key, A, B, R, P), "not the stabilising solution"
    return P


def controllable(A_rows, B_values):
    A = sympy.Matrix(A_rows)
    b = sympy.Matrix(B_values)
    columns = [b]
    for _ in range(len(A_rows) - 1):
        columns.append(A * columns[-1])
    return sympy.Matrix.hstack(*columns).rank() == len(A_rows)


def delay_chain(rng, n):
    """x1 <- x2 <- ... <- xn <- u with a few integer feedbacks; most rows pure delays."""
    A = [[1 if j == i + 1 else 0 for j in range(n)] for i in range(n)]
    for _ in range(rng.randint(0, 2)):
        A[rng.randrange(n)][rng.randrange(n)] = rng.choice([-10, -2, -1, 1, 2, 3])
    B = [0] * (n - 1) + [1]
    return A, B


def decoupled(rng, n):
    """Diagonal A of distinct small integers (0 among them at times), every state driven."""
    values = rng.sample([-3, -2, -1, 0, 1, 2, 3, 4], n)
    A = [[values[i] if i == j else 0 for j in range(n)] for i in range(n)]
    B = [rng.choice([1, 2, -1]) for _ in range(n)]
    return A, B


def weights(rng, n):
    Q = [[rng.choice([1, 1, 2, 5]) if i == j else 0 for j in range(n)] for i in range(n)]
    return Q, rng.choice([1, 1, 2, 0.5, 10])


def problems():
    rng = random.Random(SEED)
    out = [
        ("worked_delay_pair", "ctrl_dlqr", [[0, 1], [-10, 0]], [0, 1], [[1, 0], [0, 1]], 1),
        ("worked_chain_3", "ctrl_dlqr", [[0, 1, 0], [0, 0, 1], [0, 0, 2]], [0, 0, 1],
         [[1, 0, 0], [0, 1, 0], [0, 0, 1]], 1),
        ("worked_filter", "ctrl_discrete_kalman_gain", [[0, 1], [-10, 0]], [1, 0], [[1, 0], [0, 1]], 1),
    ]
    for key in ("ctrl_dlqr", "ctrl_discrete_kalman_gain"):
        written = 0
        while written < PER_KEY:
            n = rng.randint(1, 4)
            A, B = (delay_chain if rng.random() < 0.5 else decoupled)(rng, n)
            if key in FILTERS:
                # The filter of (A, C) is the regulator of (A^T, C^T): the chain read at its end.
                A = [list(row) for row in zip(*A)]
            A_dual = [list(row) for row in zip(*A)] if key in FILTERS else A
            if not controllable(A_dual, B):
                continue
            Q, R = weights(rng, n)
            out.append((f"textbook_{key[5:]}_{written}", key, A, B, Q, R))
            written += 1
    return out


def answer(problem):
    key = problem[1]
    A, B, Q, R = problem_matrices(problem)
    P = solution(key, A, B, Q, R)
    gain, entries = shown_quantities(key, A, B, Q, R, P)
    return [twelve_digits(g) for g in gain], shown_matrix(entries, A.rows)


def main():
    lines = [
        "# Written by tests/oracles/textbook_discrete_riccati_golden.py with mpmath at 120 digits;"
        " do not edit by hand.",
        "# name\tkey\tA\tB\tQ\tR\tgain\tP",
    ]
    for problem in problems():
        name, key, A, B, Q, R = problem
        gain, P = answer(problem)
        lines.append("\t".join([name, key, text(A), text(B), text(Q), text(R), literal(gain), literal(P)]))
    path = GOLDEN / "control_riccati_textbook.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"wrote {len(lines) - 2} cases to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
