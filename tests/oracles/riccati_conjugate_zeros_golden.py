#!/usr/bin/python3
"""Writes tests/golden/control_riccati_conjugate_zeros.txt: regulators and filters whose solution
has irrational entries and, beside them, an entry exactly 0, an entry exactly on a 12-digit tie,
or a repeated closed-loop pole, for tests/capabilities/riccati_conjugate_zeros_test.cpp.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/riccati_conjugate_zeros_golden.py

CI never runs this script; the test reads the committed file. The output is deterministic (seed
930093, used by no other golden, with each combination's name; no clock).

Problems
--------
Written the way engineers write textbook problems, n = 2 to 6, continuous and discrete:
- worked_*: the problems of the kind users met refused: A = diag(2, -2), B = [1, 1], Q = I;
  A = [[1, 0], [-2, 1]], B = [2, -1], Q = 2 I (P = diag(1, 1 + sqrt 3)); the filter with
  A = diag(3, -3), C = [-1, 1], W = diag(10, 2) (P = [[10/3 + sqrt 21, 1/3], [1/3, 1/3]], L[1] = 0);
  the triple pole at -sqrt 3 of A = [[1, 0, 0], [-1, 0, 0], [0, 1, -1]], B = [2, 1, 1],
  Q = diag(1, 1, 2); P = diag(1 + sqrt 2, sqrt 2) of A = [[1, 1], [0, 0]], B = [1, 1].
- repeated_*: small-integer problems, continuous and discrete, whose return difference is the
  square of an irreducible quadratic: a double irrational pole (-sqrt 2, -sqrt 3, 2 - sqrt 3, ...).
- tie_*: the second and third with Q and R (W and V) times 1000000000005 (or 3000000000015): the
  solution scales with them and its rational entries land exactly on a 12-digit tie (1e12 + 5),
  shown as its even neighbour 1e12.
- <family>_<data>_<form>_<n>_<i>: random problems of the families diagonal, lower, upper (triangular),
  companion and dense A; B, Q diagonal and R of small integers (integer data) or of tenths and
  halves (decimal data, each the double it is), kept where the solution has an entry exactly 0 and
  an irrational entry.

The oracle
----------
riccati_oracle.py's solver finds the stabilising solution from A, B, Q and R alone (the stable
subspace, or the doubling, then Kleinman or Hewer steps, each a Kronecker solve by mpmath's LU) at
200 and at 260 digits; the closed loop's poles are the eigenvalues of A - B K at those digits. An
entry is exactly a rational (0 among them) where it lies within 10^-150 of the rational of least
denominator near it at both precisions; every shown value must be the same at both. A solution is
irrational where an entry of P is no rational of denominator below 10^15. The poles are shown as
the answers show them: a part 0.0 where it is at most 1e-12 of the pole's modulus, else its 12
digits. Every problem is asked of its regulator (ctrl_lqr, ctrl_dlqr) and of its dual filter
(ctrl_kalman_bucy, ctrl_discrete_kalman_gain, A^T as the filter's A, B as C).

Line format (capability_rows.py): name, key, the request's inputs and the outputs, tab-separated.
"""

import multiprocessing
import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
from mpmath import mp, mpf

from capability_rows import write_rows
from riccati_exact_zeros_golden import controllable, flat, numeric_solution, rows_of

GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_riccati_conjugate_zeros.txt"
SEED = 930093
DIGITS = (200, 260)
FAMILIES = ("diagonal", "lower", "upper", "companion", "dense")
TRIES = 30


def exact_or_numeric(x):
    """x as the rational it lies within 10^-150 of, else as it is."""
    q = Fraction(mpmath.nstr(x, 170, min_fixed=-200, max_fixed=200)).limit_denominator(10 ** 15)
    return q if abs(x - mpf(q.numerator) / q.denominator) < mpf(10) ** -150 else x


def irrational(P):
    return any(not isinstance(exact_or_numeric(x), Fraction) for x in flat(P))


def loop_roots(A, B, K, digits):
    with mp.workdps(digits):
        n = len(A)
        M = mpmath.matrix([[mpf(A[r][c].numerator) / A[r][c].denominator
                            - mpf(B[r].numerator) / B[r].denominator * K[c] for c in range(n)] for r in range(n)])
        return [(mpmath.re(z), mpmath.im(z)) for z in mpmath.eig(M, left=False, right=False)]


def rows_at(name, A, B, Q, R, discrete, digits):
    P, K, update = numeric_solution(A, B, Q, R, discrete, digits)
    roots = loop_roots(A, B, K, digits)
    exact = [[exact_or_numeric(x) for x in row] for row in P]
    K_exact = [exact_or_numeric(x) for x in K]
    update_exact = [exact_or_numeric(x) for x in update]
    return P, rows_of(name, A, B, Q, R, exact, K_exact, update_exact, roots, discrete, everything=True)


def checked_rows(name, A, B, Q, R, discrete, keep=None):
    """The problem's rows, the same at both precisions; nothing where `keep` (of P and the rows at
    the first precision) says no, or where a random problem shows other values at the second (a
    pole cluster the eigenvalues at 200 digits do not yet resolve to its shown digits)."""
    found = []
    for digits in DIGITS:
        P, rows = rows_at(name, A, B, Q, R, discrete, digits)
        if keep is not None and len(found) == 0 and not keep(P, rows):
            return []
        found.append(rows)
    if found[0] != found[1]:
        assert keep is not None, name
        return []
    return found[1]


def has_zero_beside_irrational(P, rows):
    outputs = rows[0][3]
    return irrational(P) and 0.0 in flat([outputs["K"], outputs["P"], rows[1][3]["K" if "K" in rows[1][3] else "L"]])


def fractions(M):
    return [[Fraction(v) for v in row] for row in M]


def worked():
    diag = lambda *d: [[Fraction(d[i]) if i == j else Fraction(0) for j in range(len(d))] for i in range(len(d))]
    cases = [
        ("worked_diagonal", fractions([[2, 0], [0, -2]]), [Fraction(1), Fraction(1)], diag(1, 1), Fraction(1)),
        ("worked_lower", fractions([[1, 0], [-2, 1]]), [Fraction(2), Fraction(-1)], diag(2, 2), Fraction(1)),
        ("worked_filter", fractions([[3, 0], [0, -3]]), [Fraction(-1), Fraction(1)], diag(10, 2), Fraction(1)),
        ("worked_triple_pole", fractions([[1, 0, 0], [-1, 0, 0], [0, 1, -1]]), [Fraction(v) for v in (2, 1, 1)],
         diag(1, 1, 2), Fraction(1)),
        ("worked_sqrt2", fractions([[1, 1], [0, 0]]), [Fraction(1), Fraction(1)],
         fractions([[1, 1], [1, 2]]), Fraction(1)),
    ]
    # Repeated irrational poles: the return difference a square (s^2 - 2)^2, (s^2 - 3)^2, or
    # (z^2 - 4 z + 1)^2, (z^2 - 3 z + 1)^2, (z^2 + 3 z + 1)^2.
    repeated = [
        ("repeated_double_integrator", [[0, 1], [0, 0]], [0, 2], [1, 1], False),
        ("repeated_upper", [[1, -1], [0, 0]], [0, -1], [1, 3], False),
        ("repeated_dense", [[-1, -1, -1], [-1, 0, -2], [0, -1, 1]], [2, 0, -1], [2, 2, 3], False),
        ("repeated_companion", [[0, 1], [-1, 1]], [-2, -1], [1, 2], True),
        ("repeated_lower", [[1, 0], [1, 1]], [-1, -1], [2, 1], True),
        ("repeated_upper_discrete", [[-1, 2], [0, -2]], [-1, 1], [2, 3], True),
    ]
    rows = []
    for name, A, B, Q, discrete in repeated:
        rows += checked_rows(name, fractions(A), [Fraction(v) for v in B], diag(*Q), Fraction(1), discrete)
    for name, A, B, Q, R in cases:
        # The filter case is given as the dual regulator: its A is the filter's A^T.
        if name == "worked_filter":
            A = [list(r) for r in zip(*A)]
        rows += checked_rows(name, A, B, Q, R, False)
    # Ties: the solution scales with Q and R, its rational entries onto 1e12 + 5.
    for name, A, B, Q, R, scale in [
        ("tie_lower", fractions([[1, 0], [-2, 1]]), [Fraction(2), Fraction(-1)], diag(2, 2), Fraction(1),
         1000000000005),
        ("tie_filter", fractions([[3, 0], [0, -3]]), [Fraction(-1), Fraction(1)], diag(10, 2), Fraction(1),
         3000000000015),
    ]:
        if name == "tie_filter":
            A = [list(r) for r in zip(*A)]
        Q = [[v * scale for v in row] for row in Q]
        rows += checked_rows(name, A, B, Q, R * scale, False)
    return rows


def entry(rng, decimal, low, high):
    """A small integer in [low, high], or a tenth there (the double it is)."""
    if decimal:
        return Fraction(float(rng.randint(10 * low, 10 * high) / 10))
    return Fraction(rng.randint(low, high))


def random_A(rng, family, n, decimal, limit):
    A = [[entry(rng, decimal, -limit, limit) for _ in range(n)] for _ in range(n)]
    if family == "diagonal":
        return [[A[i][i] if i == j else Fraction(0) for j in range(n)] for i in range(n)]
    if family == "lower":
        return [[A[i][j] if j <= i else Fraction(0) for j in range(n)] for i in range(n)]
    if family == "upper":
        return [[A[i][j] if j >= i else Fraction(0) for j in range(n)] for i in range(n)]
    if family == "companion":
        return [[Fraction(1) if j == i + 1 else Fraction(0) for j in range(n)] for i in range(n - 1)] + [A[n - 1]]
    return A


def random_problem(rng, family, n, decimal, discrete):
    A = random_A(rng, family, n, decimal, 1 if discrete else 3)
    B = [entry(rng, decimal, -2, 2) for _ in range(n)]
    weights = [Fraction(1), Fraction(2), Fraction(3)] + ([Fraction(1, 2), Fraction(3, 2)] if decimal else [])
    Q = [[rng.choice(weights) if i == j else Fraction(0) for j in range(n)] for i in range(n)]
    R = rng.choice([Fraction(1), Fraction(2)] + ([Fraction(1, 2)] if decimal else []))
    return A, B, Q, R


def screened(A, B, Q, R, discrete):
    """Whether the solution at 30 digits has an entry below 1e-20 of its largest: the problems worth
    the oracle's 200 digits."""
    try:
        P, K, update = numeric_solution(A, B, Q, R, discrete, 30)
    except (AssertionError, ZeroDivisionError, ValueError):
        return False
    values = flat([P, K, update])
    largest = max(abs(x) for x in values)
    return any(abs(x) < mpf(10) ** -20 * largest for x in values)


def combination_rows(combination):
    """The kept problems of one form, family, kind of data and order, from a generator of their
    own (so the rows do not depend on how the combinations are shared out)."""
    discrete, family, decimal, n = combination
    form = "discrete" if discrete else "continuous"
    data = "decimal" if decimal else "integer"
    rng = random.Random(f"{SEED}-{form}-{family}-{data}-{n}")
    wanted = 2 if n <= 4 else 1
    rows, kept = [], 0
    for _ in range(TRIES):
        if kept == wanted:
            break
        A, B, Q, R = random_problem(rng, family, n, decimal, discrete)
        if not controllable(A, B) or not screened(A, B, Q, R, discrete):
            continue
        name = f"{family}_{data}_{form}_{n}_{kept}"
        found = checked_rows(name, A, B, Q, R, discrete, has_zero_beside_irrational)
        if found:
            rows += found
            kept += 1
    return rows


def random_rows():
    combinations = [(discrete, family, decimal, n) for discrete in (False, True) for family in FAMILIES
                    for decimal in (False, True) for n in range(2, 7)]
    with multiprocessing.Pool() as pool:
        return [row for rows in pool.map(combination_rows, combinations) for row in rows]


def main():
    write_rows(GOLDEN, "riccati_conjugate_zeros_golden.py", worked() + random_rows())


if __name__ == "__main__":
    sys.exit(main())
