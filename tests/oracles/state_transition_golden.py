#!/usr/bin/python3
"""Golden file of the state-transition matrix and the state response,
tests/golden/control_state_transition.txt.

Regenerate with a Python 3 that has mpmath installed:

    python3 tests/oracles/state_transition_golden.py

CI never runs this script: tests/capabilities/state_transition_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Each input is the exact value of its double. ctrl_state_transition's Phi is mpmath's expm of A t
and ctrl_ss_response's x is e^(A t) x0 plus the last column of the exponential of the augmented
matrix [[A t, B u t], [0, 0]], both at 100 significant digits (cancellation between modes costs
at most e^80, 35 digits, at |A| t <= 40). Each is shown as the capabilities show it: an entry at
most 1e-11 (the double) times the largest magnitude is 0.0, every other entry is rounded once to
12 significant digits, half to even. The test requires every shown entry to be that double.

Cases
-----
Matrices of 1 x 1 to 6 x 6 with |A| t (the infinity norm times |t|) from 0.01 to 39.9, t negative
in a fifth of the transition rows:
    wide/       random entries whose sizes spread over up to six decades, some entries 0;
    defective/  triangular matrices with one eigenvalue repeated along the diagonal (Jordan chains)
                seen through an integer similarity of determinant 1, so still exact doubles;
    repeated/   diagonalisable ones with a repeated eigenvalue, the same way;
    cluster/    eigenvalues a relative 1e-9 ... 1e-3 apart, the same way;
    rotation/   complex pairs a +- b i, the same way;
    spread/     triangular matrices with eigenvalues spread from -|A| to |A|, permuted;
    nilpotent/  strictly triangular matrices, permuted.
Each matrix gives one transition row and one response row (x0, B and u drawn at the same
seed, of sizes 1e-3 to 1e3).

File format: tab-separated fields, JSON texts:
    name  key  inputs  expected
"""

import json
import random
import sys
from decimal import ROUND_HALF_EVEN, Decimal
from fractions import Fraction
from pathlib import Path

import mpmath

OUTPUT = Path(__file__).resolve().parent.parent / "golden" / "control_state_transition.txt"
SEED = 60231
DIGITS = 100
TOLERANCE = mpmath.mpf(1e-11)  # the double 1e-11, exactly
LIMIT = 39.9


def norm_inf(A):
    return max(sum(abs(x) for x in row) for row in A)


def shown(values):
    """The entries as shown: the cleaning at 1e-11 of the largest, then 12 digits, half to even.
    None where the oracle's own 40 digits cannot decide it (never met so far)."""
    largest = max((abs(v) for v in values), default=mpmath.mpf(0))
    out = []
    for v in values:
        if abs(v) <= TOLERANCE * largest:
            out.append(0.0)
            continue
        text = mpmath.nstr(v, 40, min_fixed=1, max_fixed=0)
        d = Decimal(text)
        tail = d.as_tuple().digits[12:]
        if tail and tail[0] == 5 and all(x == 0 for x in tail[1:]):
            return None
        rounded = d.quantize(Decimal(1).scaleb(d.adjusted() - 11), rounding=ROUND_HALF_EVEN)
        out.append(float(rounded))
    return out


def transition(A, t):
    n = len(A)
    M = mpmath.matrix([[mpmath.mpf(A[i][j]) * mpmath.mpf(t) for j in range(n)] for i in range(n)])
    E = mpmath.expm(M)
    return [E[i, j] for i in range(n) for j in range(n)]


def response(A, B, x0, u, t):
    n = len(A)
    M = mpmath.zeros(n + 1, n + 1)
    for i in range(n):
        for j in range(n):
            M[i, j] = mpmath.mpf(A[i][j]) * mpmath.mpf(t)
        M[i, n] = mpmath.mpf(B[i]) * mpmath.mpf(u) * mpmath.mpf(t)
    E = mpmath.expm(M)
    return [sum(E[i, j] * mpmath.mpf(x0[j]) for j in range(n)) + E[i, n] for i in range(n)]


def sized(rng, decades):
    """A double of random sign whose size spreads over the given decades around 1."""
    return rng.choice([-1, 1]) * rng.uniform(1, 10) * 10.0 ** rng.uniform(-decades, 0)


def wide(rng, n):
    decades = rng.choice([0, 1, 3, 6])
    return [[0.0 if rng.random() < 0.2 else sized(rng, decades) for _ in range(n)] for _ in range(n)]


def unimodular(rng, n):
    """An integer matrix of determinant 1 and its inverse, from a few elementary row steps."""
    U = [[Fraction(int(i == j)) for j in range(n)] for i in range(n)]
    V = [row[:] for row in U]
    for _ in range(rng.randint(0, 2 * n)):
        i, j = rng.sample(range(n), 2) if n > 1 else (0, 0)
        if i == j:
            break
        k = rng.choice([-2, -1, 1, 2])
        for c in range(n):  # row i += k row j in U; column j -= k column i in V
            U[i][c] += k * U[j][c]
        for r in range(n):
            V[r][j] -= k * V[r][i]
    return U, V


def product(X, Y):
    return [[sum(X[i][k] * Y[k][j] for k in range(len(Y))) for j in range(len(Y[0]))] for i in range(len(X))]


def as_doubles(F):
    """The matrix as doubles, or None where an entry is not exactly one."""
    D = [[float(x) for x in row] for row in F]
    return D if all(Fraction(d) == x for rd, rf in zip(D, F) for d, x in zip(rd, rf)) else None


def similar(rng, T):
    """U T U^-1 for a random unimodular U, as exact doubles (T's entries dyadic)."""
    for _ in range(20):
        U, V = unimodular(rng, len(T))
        D = as_doubles(product(product(U, [[Fraction(x) for x in row] for row in T]), V))
        if D is not None:
            return D
    return [[float(x) for x in row] for row in T]


def dyadic(rng, bits=6):
    return rng.randint(-(1 << bits), 1 << bits) / (1 << rng.randint(0, 4))


def triangular(rng, diagonal, fill=0.7):
    n = len(diagonal)
    return [[diagonal[i] if i == j else (dyadic(rng) if j > i and rng.random() < fill else 0.0) for j in range(n)]
            for i in range(n)]


def permuted(rng, T):
    n = len(T)
    p = list(range(n))
    rng.shuffle(p)
    return [[T[p[i]][p[j]] for j in range(n)] for i in range(n)]


def defective(rng, n):
    lam = dyadic(rng)
    T = triangular(rng, [lam] * n, fill=1.0)
    for i in range(n - 1):  # an unbroken Jordan chain
        T[i][i + 1] = T[i][i + 1] or 1.0
    return similar(rng, T)


def repeated(rng, n):
    lam = dyadic(rng)
    other = dyadic(rng)
    return similar(rng, [[(lam if i < max(2, n - 1) else other) if i == j else 0.0 for j in range(n)]
                         for i in range(n)])


def cluster(rng, n):
    lam = dyadic(rng) or 1.0
    gap = 2.0 ** -rng.randint(10, 30)
    return similar(rng, triangular(rng, [lam * (1 + k * gap) for k in range(n)], fill=0.3))


def rotation(rng, n):
    T = [[0.0] * n for _ in range(n)]
    i = 0
    while i < n:
        if i + 1 < n:
            a, b = dyadic(rng), dyadic(rng) or 1.0
            T[i][i], T[i][i + 1], T[i + 1][i], T[i + 1][i + 1] = a, b, -b, a
            i += 2
        else:
            T[i][i] = dyadic(rng)
            i += 1
    return similar(rng, T)


def spread(rng, n):
    return permuted(rng, triangular(rng, [rng.uniform(-1, 1) * 2 ** rng.randint(-6, 4) for _ in range(n)], 0.5))


def nilpotent(rng, n):
    return permuted(rng, triangular(rng, [0.0] * n, fill=0.8))


KINDS = [("wide", wide, 90), ("defective", defective, 40), ("repeated", repeated, 25), ("cluster", cluster, 30),
         ("rotation", rotation, 25), ("spread", spread, 30), ("nilpotent", nilpotent, 20)]


def time_for(rng, A, signed):
    norm = norm_inf(A)
    reach = 10 ** rng.uniform(-2, 0) * LIMIT if rng.random() < 0.7 else rng.uniform(30, LIMIT)
    t = float(f"{reach / norm:.4g}") if norm > 0 else rng.uniform(0.1, 10)
    if norm * t > 40:
        t = float(f"{LIMIT / norm:.3g}")
    return -t if signed and rng.random() < 0.2 else t


def rows():
    rng = random.Random(SEED)
    out = []
    for kind, make, count in KINDS:
        for k in range(count):
            n = rng.randint(1, 6) if kind not in ("repeated", "cluster", "defective") else rng.randint(2, 6)
            A = make(rng, n)
            if norm_inf(A) * 40 < 1e-300:
                continue
            name = f"{kind}/{k}"
            t = time_for(rng, A, True)
            assert norm_inf(A) * abs(t) <= 40
            Phi = shown(transition(A, t))
            if Phi is not None:
                out.append((name, "ctrl_state_transition", {"A": A, "t": t},
                            {"Phi": [Phi[i * n:(i + 1) * n] for i in range(n)]}))
            t = abs(time_for(rng, A, False))
            B = [sized(rng, 3) * 10 ** rng.randint(0, 3) for _ in range(n)]
            x0 = [0.0 if rng.random() < 0.2 else sized(rng, 3) * 10 ** rng.randint(0, 3) for _ in range(n)]
            u = sized(rng, 2)
            x = shown(response(A, B, x0, u, t))
            if x is not None:
                out.append((name, "ctrl_ss_response", {"A": A, "B": B, "x0": x0, "u": u, "t": t}, {"x": x}))
    return out


def main():
    mpmath.mp.dps = DIGITS
    lines = [
        "# Written by tests/oracles/state_transition_golden.py (mpmath expm at 100 digits); do not edit by hand.",
        "# name\tkey\tinputs\texpected",
    ]
    for name, key, inputs, expected in rows():
        lines.append("\t".join([name, key, json.dumps(inputs, separators=(",", ":")),
                                json.dumps(expected, separators=(",", ":"))]))
    OUTPUT.write_text("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows written to {OUTPUT}", file=sys.stderr)


if __name__ == "__main__":
    main()
