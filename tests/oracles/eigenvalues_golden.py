#!/usr/bin/python3
"""Golden file of the eigenvalues that the engine reports, tests/golden/control_eigenvalues.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/eigenvalues_golden.py

CI never runs this script: tests/capabilities/eigenvalues_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every input is taken exactly as the double it is, and the matrix whose eigenvalues are asked for
(A itself for ctrl_ss_eigenvalues, A - B K for ctrl_state_feedback_poles) is formed exactly. Its
eigenvalues come from mpmath's eig (the QR iteration on the matrix, not its characteristic
polynomial) at 120 digits, so even a six-fold defective eigenvalue, which that iteration finds
only to a sixth of the working digits, is known to 20.

With every eigenvalue the file gives what its condition allows: ten times the largest distance
it moves when every entry of the matrix moves by 2^-53 of its size, in three random patterns of
signs (absolute, not relative: an eigenvalue 0 has one too). A well-conditioned eigenvalue's is
far below its twelfth digit, so the test holds it to the 12 digits shown; a defective one's is
about the square root (or cube root, ...) of 2^-53, as near as the matrix of doubles fixes it
for any method that rounds.

Cases
-----
Sizes 1 to 6 of eight kinds, with a new seed: random non-normal matrices with well-separated
eigenvalues, random symmetric ones, clustered eigenvalues (a symmetric and a non-normal matrix
with eigenvalues c + k d, d from 1e-3 down to 1e-9), exactly repeated ones (U D U^-1 with U an
integer matrix of determinant 1, so the doubles are exact), exactly defective ones (U J U^-1,
J of Jordan blocks), defective ones rounded to doubles (T J T^-1 with T random), eigenvalues
spread over up to seven decades, real and in complex pairs (T D T^-1), and pairs on the
imaginary axis; then closed loops of ctrl_state_feedback_poles: each problem of
tests/golden/control_closed_loop_poles.txt with its gain as printed there (12 digits), where an
eigenvalue routine on doubles loses the small poles of a large closed loop.

File format: tab-separated fields, lists as [a, b]:
    name  key  inputs  eigenvalues  allowances
where inputs is the request's JSON object, eigenvalues a list of [re, im] pairs and allowances
the list of their absolute allowances in the same order.
"""

import json
import multiprocessing
import random
import sys
from pathlib import Path

import mpmath
from mpmath import mp, mpf

mp.dps = 120

SEED = 60413
CASES_PER_KIND = 40
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_eigenvalues.txt"
CLOSED_LOOPS = HERE / "golden" / "control_closed_loop_poles.txt"


def eigenvalues(M):
    # mpmath's eig answers a 1 x 1 matrix with its eigenvectors whatever it is asked.
    if M.rows == 1:
        return [M[0, 0]]
    return list(mpmath.eig(M, left=False, right=False))


def exact(rows):
    return mpmath.matrix([[mpf(v) for v in row] for row in rows])


def allowances(M, values, rng):
    n = M.rows
    moves = [mpf(0)] * n
    with mp.workdps(60):
        for _ in range(3):
            P = mpmath.matrix(n, n)
            for i in range(n):
                for j in range(n):
                    P[i, j] = M[i, j] * (1 + rng.choice([-1, 1]) * mpf(2) ** -53)
            moved = eigenvalues(P)
            for k in range(n):
                moves[k] = max(moves[k], min(abs(m - values[k]) for m in moved))
    return [float(f"{float(10 * m):.2g}") for m in moves]


def answer(case):
    name, key, inputs, seed = case
    A = exact(inputs["A"])
    if key == "ctrl_state_feedback_poles":
        B, K = inputs["B"], inputs["K"]
        M = mpmath.matrix(A.rows, A.cols)
        for i in range(A.rows):
            for j in range(A.cols):
                M[i, j] = A[i, j] - mpf(B[i]) * mpf(K[j])
    else:
        M = A
    values = sorted(eigenvalues(M), key=lambda e: (float(mpmath.re(e)), float(mpmath.im(e))))
    pairs = [[float(mpmath.re(e)), float(mpmath.im(e))] for e in values]
    return "\t".join([name, key, json.dumps(inputs), json.dumps(pairs), json.dumps(allowances(M, values, random.Random(seed)))])


# ---- Matrices.


def uniform_matrix(rng, n, low, high):
    return [[rng.uniform(low, high) for _ in range(n)] for _ in range(n)]


def symmetric_matrix(rng, n):
    S = uniform_matrix(rng, n, -5, 5)
    return [[S[i][j] if i <= j else S[j][i] for j in range(n)] for i in range(n)]


def orthogonal(rng, n):
    Q, _ = mpmath.qr(mpmath.matrix(uniform_matrix(rng, n, -1, 1)))
    return Q


def doubles(M):
    return [[float(M[i, j]) for j in range(M.cols)] for i in range(M.rows)]


def real_block_form(blocks, n, jordan=False):
    """Real (Jordan) form: a number for a real eigenvalue, (re, im) for a pair; with jordan, ones
    above the diagonal between equal real eigenvalues."""
    J = mpmath.zeros(n, n)
    k = 0
    for b in blocks:
        if isinstance(b, tuple):
            J[k, k] = J[k + 1, k + 1] = b[0]
            J[k, k + 1], J[k + 1, k] = b[1], -b[1]
            k += 2
        else:
            J[k, k] = b
            if jordan and k > 0 and J[k - 1, k - 1] == b:
                J[k - 1, k] = 1
            k += 1
    return J


def unimodular(rng, n):
    """An integer matrix of determinant 1: a product of a unit lower and a unit upper triangle."""
    L = mpmath.eye(n)
    U = mpmath.eye(n)
    for i in range(n):
        for j in range(i):
            L[i, j] = rng.randint(-2, 2)
            U[j, i] = rng.randint(-2, 2)
    return L * U


def similar(T, J):
    return T * J * mpmath.inverse(T)


def well_separated(rng, n):
    return uniform_matrix(rng, n, -5, 5)


def clustered(rng, n):
    centre, gap = rng.uniform(-3, 3), 10.0 ** rng.choice([-3, -5, -7, -8, -9])
    D = mpmath.diag([mpf(centre) + k * mpf(gap) for k in range(n)])
    T = orthogonal(rng, n) if rng.random() < 0.5 else mpmath.matrix(uniform_matrix(rng, n, -1, 1)) + mpmath.eye(n) * 2
    return doubles(similar(T, D))


def pair_or_real(rng, count, value):
    blocks = []
    while count > 0:
        if count >= 2 and rng.random() < 0.4:
            blocks.append((value(rng), value(rng)))
            count -= 2
        else:
            blocks.append(value(rng))
            count -= 1
    return blocks


def repeated(rng, n):
    values = [rng.randint(-4, 4) for _ in range(rng.randint(1, max(1, n - 1)))]
    blocks = sorted(rng.choice(values) for _ in range(n))
    return doubles(similar(unimodular(rng, n), real_block_form(blocks, n)))


def exactly_defective(rng, n):
    values = [rng.randint(-3, 3) for _ in range(rng.randint(1, 2))]
    blocks = sorted(rng.choice(values) for _ in range(n))
    return doubles(similar(unimodular(rng, n), real_block_form(blocks, n, jordan=True)))


def rounded_defective(rng, n):
    values = [round(rng.uniform(-3, 3), 2) for _ in range(rng.randint(1, 2))]
    blocks = sorted(rng.choice(values) for _ in range(n))
    T = mpmath.matrix(uniform_matrix(rng, n, -1, 1)) + mpmath.eye(n) * 2
    return doubles(similar(T, real_block_form(blocks, n, jordan=True)))


def spread(rng, n):
    decades = rng.uniform(3, 7)
    value = lambda r: r.choice([-1, 1]) * 10 ** r.uniform(-decades / 2, decades / 2)
    T = mpmath.matrix(uniform_matrix(rng, n, -1, 1)) + mpmath.eye(n) * 2
    return doubles(similar(T, real_block_form(pair_or_real(rng, n, value), n)))


def imaginary_axis(rng, n):
    blocks = [(0, rng.randint(1, 5)) for _ in range(n // 2)] + [rng.randint(-3, 3) for _ in range(n % 2)]
    return doubles(similar(unimodular(rng, n), real_block_form(blocks, n)))


KINDS = [
    ("separated", well_separated),
    ("symmetric", symmetric_matrix),
    ("clustered", clustered),
    ("repeated", repeated),
    ("defective", exactly_defective),
    ("rounded_defective", rounded_defective),
    ("spread", spread),
    ("imaginary_axis", imaginary_axis),
]


def closed_loop_cases():
    cases = []
    for line in CLOSED_LOOPS.read_text().splitlines():
        if line.startswith("#"):
            continue
        name, key, A, B, _, _, gain = line.split("\t")[:7]
        A = json.loads(A)
        if key == "ctrl_kalman_bucy":
            A = [list(row) for row in zip(*A)]
        cases.append((f"loop_{name}", "ctrl_state_feedback_poles", {"A": A, "B": json.loads(B), "K": json.loads(gain)}))
    return cases


def main():
    rng = random.Random(SEED)
    cases = []
    for kind, make in KINDS:
        for k in range(CASES_PER_KIND):
            n = 1 + k % 6
            cases.append((f"{kind}_{k + 1}", "ctrl_ss_eigenvalues", {"A": make(rng, n)}))
    cases += closed_loop_cases()
    seeded = [case + (rng.randrange(2**32),) for case in cases]
    lines = [
        "# Written by tests/oracles/eigenvalues_golden.py with mpmath at 120 digits; do not edit by hand.",
        "# name<TAB>key<TAB>inputs<TAB>eigenvalues<TAB>allowances",
    ]
    with multiprocessing.Pool(3) as pool:
        for line in pool.imap(answer, seeded):
            lines.append(line)
            print(line.split("\t")[0], file=sys.stderr)
    GOLDEN.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
