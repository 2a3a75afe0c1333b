#!/usr/bin/python3
"""Writes tests/golden/control_riccati_exact_zeros.txt: regulators and filters whose exact answer
has an entry exactly 0 that the structure of the inputs does not keep 0, for
tests/capabilities/riccati_exact_zeros_test.cpp.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/riccati_exact_zeros_golden.py

CI never runs this script; the test reads the committed file. The output is deterministic (seed
870087, used by no other golden; no clock).

Problems
--------
Each problem is built from its answer: A, B and R chosen, then the stabilising solution P, a
rational symmetric positive definite matrix with an entry 0 (or whose gain has one), and Q derived
from the equation in exact fractions,
    continuous: Q = P B B^T P / R - A^T P - P A,
    discrete:   Q = P - A^T P A + (A^T P B)(A^T P B)^T / (R + B^T P B).
A problem is kept where Q is symmetric positive definite with every entry a double (so the inputs
typed are the exact problem), (A, B) is controllable and A - B K is stable (so P is the
stabilising solution, the one the capabilities answer).
- worked_*: textbook problems whose exact answers hold a 0 (the double integrator with B = [1, 1], [1, 2],
  [1, 3], [1, 0.5], and A = [[0, -2], [2, -1]], B = [2, 1], Q = diag(1, 3)).
- integer_<form>_<n>_<i>: A, B and P of small integers, R 1 or 2.
- decimal_<form>_<n>_<i>: A, B, R and P of halves, quarters and eighths (decimals that are
  doubles; Q then has a few more places).
- near_<name>: beside each worked problem and the first problem of each kind whose Q has a 0 above
  its diagonal, the same problem with that 0 moved to 1e-40: its solution lies a hair from the
  exact zeros, which its balls must be narrowed to tell from 0. Found by riccati_oracle.py's solver
  at 200 and at 260 digits (both must show the same), the poles as the eigenvalues of A - B K.
Every problem is asked of its regulator (ctrl_lqr, ctrl_dlqr) and of its dual filter (A^T as the
filter's A, B as C): ctrl_kalman_bucy shows the same P, L = K and the same poles;
ctrl_discrete_kalman_gain shows P as P_prior and the update gain P B / (R + B^T P B) as K, and is
asked only where one of those has a 0 (or lies a hair from one).

The oracle
----------
- sympy checks each problem independently of how it was built: the residual of the equation at P
  is exactly the zero matrix, and every root of the exact characteristic polynomial of A - B K
  lies in the open left half-plane (continuous) or inside the unit circle (discrete).
- riccati_oracle.py's solver, which knows nothing of P, finds the stabilising solution from A, B,
  Q and R at 60 digits (the stable subspace, or the doubling where A may be singular, then Kleinman
  or Hewer steps): it must agree with P to 40 digits.
- No structure keeps the zero: every nonzero entry of A, B and Q moved by a relative 2^-10 to 2^-8
  (each its own, Q kept symmetric) moves each zero entry the row shows (of P, of the gain) away
  from 0 by more than 1e-12; a problem any of whose zeros stays 0 is not kept.

Shown as the answers show them: each entry of the gain and P its exact value's 12 digits (half to
even), 0.0 for an exact 0; the poles the roots of the exact characteristic polynomial, a part 0.0
where it is at most 1e-12 of the pole's modulus, else its 12 digits, a real pole a number and a
complex one {"re", "im"}, ascending by (real part, imaginary part).

Line format (capability_rows.py): name, key, the request's inputs and the outputs, tab-separated.
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

import riccati_oracle
from capability_rows import write_rows
from shown_twelve import shown

GOLDEN = Path(__file__).resolve().parent.parent / "golden" / "control_riccati_exact_zeros.txt"
SEED = 870087
PER_KIND = 8
Z = sympy.Symbol("z")


# ---- Exact matrices as lists of Fractions.

def fractions(rows):
    return [[Fraction(v) for v in row] for row in rows]


def transpose(M):
    return [list(r) for r in zip(*M)]


def times(M, v):
    return [sum(a * b for a, b in zip(row, v)) for row in M]


def product(X, Y):
    return [[sum(X[i][k] * Y[k][j] for k in range(len(Y))) for j in range(len(Y[0]))] for i in range(len(X))]


def exact_answer(A, B, P, R, discrete):
    """Q of the equation P solves, the gain K and the update gain P B / (R + B^T P B)."""
    n = len(A)
    PB = times(P, B)
    if discrete:
        s = R + sum(b * x for b, x in zip(B, PB))
        u = times(transpose(A), PB)
        APA = product(transpose(A), product(P, A))
        Q = [[P[i][j] - APA[i][j] + u[i] * u[j] / s for j in range(n)] for i in range(n)]
        return Q, [x / s for x in u], [x / s for x in PB]
    AP = product(transpose(A), P)
    Q = [[PB[i] * PB[j] / R - AP[i][j] - AP[j][i] for j in range(n)] for i in range(n)]
    K = [x / R for x in PB]
    return Q, K, K


def is_double(q):
    return Fraction(float(q)) == q


# ---- The independent checks.

def sympy_matrix(M):
    return sympy.Matrix([[sympy.Rational(v.numerator, v.denominator) for v in row] for row in M])


def sympy_column(v):
    return sympy.Matrix([sympy.Rational(x.numerator, x.denominator) for x in v])


def residual_is_zero(A, B, Q, R, P, discrete):
    A, B, Q, P = sympy_matrix(A), sympy_column(B), sympy_matrix(Q), sympy_matrix(P)
    R = sympy.Rational(R.numerator, R.denominator)
    if discrete:
        s = R + (B.T * P * B)[0]
        F = A.T * P * A - P - (A.T * P * B) * (A.T * P * B).T / s + Q
    else:
        F = A.T * P + P * A - P * B * B.T * P / R + Q
    return F.applyfunc(sympy.simplify) == sympy.zeros(len(A.tolist()), len(A.tolist()))


def loop_roots(A, B, K):
    """The roots of the exact characteristic polynomial of A - B K, at 60 digits, with their
    multiplicities, as (re, im) pairs."""
    M = sympy_matrix([[A[i][j] - B[i] * K[j] for j in range(len(A))] for i in range(len(A))])
    poly = sympy.Poly(M.charpoly(Z).as_expr(), Z)
    return [(mpf(str(sympy.re(sympy.N(r, 60)))), mpf(str(sympy.im(sympy.N(r, 60))))) for r in poly.all_roots()]


def stable(roots, discrete):
    return all((re * re + im * im < 1) if discrete else (re < 0) for re, im in roots)


def controllable(A, B):
    n = len(A)
    M, b = sympy_matrix(A), sympy_column(B)
    columns = [b]
    for _ in range(n - 1):
        columns.append(M * columns[-1])
    return sympy.Matrix.hstack(*columns).rank() == n


def positive_definite(Q):
    M = sympy_matrix(Q)
    return all(M[:k, :k].det() > 0 for k in range(1, len(Q) + 1))


def numeric_solution(A, B, Q, R, discrete, digits=60):
    """The stabilising solution found from A, B, Q and R alone, at `digits` digits, with its gain
    and update gain (the gain again in the continuous form)."""
    with mp.workdps(digits):
        Am, Bm = riccati_oracle.matrix([[float(v) for v in r] for r in A]), riccati_oracle.column([float(v) for v in B])
        Qm, Rm = riccati_oracle.matrix([[float(v) for v in r] for r in Q]), mpf(float(R))
        with mp.workdps(30):
            if discrete:
                P = riccati_oracle.doubling(Am, Bm, Qm, Rm, mpf(10) ** -25)
            else:
                P = riccati_oracle.subspace_solution(Am, Bm, Qm, Rm, False)
        for _ in range(20):
            P_next = riccati_oracle.kleinman_step(Am, Bm, Qm, Rm, P, discrete)
            change = mpmath.mnorm(P_next - P, 1) / mpmath.mnorm(P_next, 1)
            P = P_next
            if change < mpf(10) ** (5 - digits):
                break
        n = len(A)
        K = riccati_oracle.gain_of(Am, Bm, Rm, P, discrete)
        K = [K[0, j] for j in range(n)]
        update = (P * Bm) / (Rm + (Bm.T * P * Bm)[0])
        return [[P[i, j] for j in range(n)] for i in range(n)], K, [update[i] for i in range(n)] if discrete else K


def agrees(numeric, exact):
    return all(abs(x - mpf(q.numerator) / q.denominator) <= mpf(10) ** -40 * (1 + abs(x))
               for x, q in zip(flat(numeric), flat(exact)))


def flat(x):
    if isinstance(x, (list, tuple)):
        return [v for item in x for v in flat(item)]
    return [x]


def moved(rng, M):
    """Every nonzero entry moved by its own relative 2^-10 to 2^-8 (a symmetric matrix kept so)."""
    def move(v):
        return v if v == 0 else v * (1 + Fraction(rng.randint(4, 16), 4096) * rng.choice([-1, 1]))
    if not isinstance(M[0], list):
        return [move(v) for v in M]
    n = len(M)
    out = [list(r) for r in M]
    for i in range(n):
        for j in range(i, n):
            out[i][j] = move(M[i][j])
            out[j][i] = out[i][j] if M[j][i] == M[i][j] else move(M[j][i])
    return out


def zeros_unforced(rng, A, B, Q, R, discrete, zeros):
    """Whether every zero (a list of (part, index) of P, K, update) moves off 0 when the inputs'
    nonzero entries move."""
    A2, B2, Q2 = moved(rng, A), moved(rng, B), moved(rng, Q)
    P, K, update = numeric_solution(A2, B2, Q2, R, discrete)
    parts = {"P": flat(P), "K": K, "update": update}
    return all(abs(parts[part][index]) > mpf("1e-12") for part, index in zeros)


# ---- Shown as the answers show them.

def shown_part(part, modulus):
    return 0.0 if abs(part) <= mpf("1e-12") * modulus else shown(part)


def shown_poles(roots):
    """Roots given as (re, im) pairs of mpmath numbers."""
    pairs = []
    for re, im in roots:
        modulus = mpmath.sqrt(re * re + im * im)
        pairs.append((0.0, 0.0) if modulus == 0 else (shown_part(re, modulus), shown_part(im, modulus)))
    return [re if im == 0.0 else {"re": re, "im": im} for re, im in sorted(pairs)]


def as_numbers(x):
    if isinstance(x, list):
        return [as_numbers(v) for v in x]
    return float(x)


# ---- Problems.

def zero_entries(P, K, update, discrete):
    n = len(P)
    zeros = [("P", i * n + j) for i in range(n) for j in range(i, n) if P[i][j] == 0]
    zeros += [("K", i) for i in range(n) if K[i] == 0]
    if discrete:
        zeros += [("update", i) for i in range(n) if update[i] == 0]
    return zeros


def problem(rng, name, A, B, P, R, discrete):
    """The rows of one problem chosen by its answer and its inputs (A, B, Q, R exactly), or nothing
    where it is not kept."""
    A, P = fractions(A), fractions(P)
    B, R = [Fraction(v) for v in B], Fraction(R)
    if not positive_definite(P):
        return None
    Q, K, update = exact_answer(A, B, P, R, discrete)
    if not all(is_double(v) for v in flat(Q)) or not positive_definite(Q) or not controllable(A, B):
        return None
    roots = loop_roots(A, B, K)
    if not stable(roots, discrete):
        return None
    zeros = zero_entries(P, K, update, discrete)
    if not zeros or not zeros_unforced(rng, A, B, Q, R, discrete, zeros):
        return None
    assert residual_is_zero(A, B, Q, R, P, discrete), name
    assert agrees(numeric_solution(A, B, Q, R, discrete), [P, K, update]), name
    return rows_of(name, A, B, Q, R, P, K, update, roots, discrete), (A, B, Q, R, discrete)


def near_rows(name, A, B, Q, R, discrete):
    """The rows of the problem with its first zero of Q above the diagonal made 1e-40, whose
    solution then lies a hair from the exact zeros (found at 200 and at 260 digits, which must
    show the same); nothing where Q has no such zero."""
    n = len(Q)
    spots = [(i, j) for i in range(n) for j in range(i + 1, n) if Q[i][j] == 0]
    if not spots:
        return []
    i, j = spots[0]
    Q = [list(row) for row in Q]
    Q[i][j] = Q[j][i] = Fraction(1e-40)
    assert positive_definite(Q), name
    shown_at = []
    for digits in (200, 260):
        P, K, update = numeric_solution(A, B, Q, R, discrete, digits)
        with mp.workdps(digits):
            M = mpmath.matrix([[mpf(A[r][c].numerator) / A[r][c].denominator - mpf(B[r].numerator) / B[r].denominator
                                * K[c] for c in range(n)] for r in range(n)])
            roots = [(mpmath.re(z), mpmath.im(z)) for z in mpmath.eig(M, left=False, right=False)]
            shown_at.append(rows_of(f"near_{name}", A, B, Q, R, P, K, update, roots, discrete, everything=True))
    assert shown_at[0] == shown_at[1], name
    return shown_at[1]


def rows_of(name, A, B, Q, R, P, K, update, roots, discrete, everything=False):
    """The regulator's row and the dual filter's; the discrete filter's only where P or its update
    gain has a 0, unless `everything`."""
    gain, P_shown = [shown(x) for x in K], [[shown(x) for x in row] for row in P]
    poles = shown_poles(roots)
    At = as_numbers(transpose(A))
    A, B, Q, R = as_numbers(A), as_numbers(B), as_numbers(Q), float(R)
    if discrete:
        rows = [[name, "ctrl_dlqr", {"A": A, "B": B, "Q": Q, "R": R}, {"K": gain, "P": P_shown, "poles": poles}]]
        if everything or 0 in flat(P) or 0 in update:
            rows.append([name, "ctrl_discrete_kalman_gain", {"A": At, "C": B, "Q": Q, "R": R},
                         {"K": [shown(x) for x in update], "P_prior": P_shown}])
        return rows
    return [[name, "ctrl_lqr", {"A": A, "B": B, "Q": Q, "R": R}, {"K": gain, "P": P_shown, "poles": poles}],
            [name, "ctrl_kalman_bucy", {"A": At, "C": B, "W": Q, "V": R}, {"L": gain, "P": P_shown, "poles": poles}]]


def worked(rng):
    double_integrator = [[0, 1], [0, 0]]
    cases = [(f"worked_double_integrator_b{i}", double_integrator, [1, b], [[1, 0], [0, Fraction(1) / b]], 1)
             for i, b in enumerate([1, 2, 3, Fraction(1, 2)])]
    cases.append(("worked_rotation", [[0, -2], [2, -1]], [2, 1], [[Fraction(1, 2), 0], [0, 1]], 1))
    kept = []
    for name, A, B, P, R in cases:
        found = problem(rng, name, A, B, P, R, False)
        assert found, name
        kept.append((name, found))
    return kept


def random_entry(rng, decimal, low, high):
    """An integer in [low, high], or a half, quarter or eighth there."""
    d = rng.choice([2, 4, 8]) if decimal else 1
    return Fraction(rng.randint(low * d, high * d), d)


def random_P(rng, n, decimal):
    """A symmetric P with positive diagonal and at least one off-diagonal 0, or a row of P B made 0
    later by the choice of B."""
    P = [[Fraction(0)] * n for _ in range(n)]
    for i in range(n):
        P[i][i] = abs(random_entry(rng, decimal, 1, 4)) or Fraction(1)
        for j in range(i + 1, n):
            P[i][j] = P[j][i] = Fraction(0) if rng.random() < 0.5 else random_entry(rng, decimal, -2, 2)
    return P


def random_problem(rng, n, decimal, discrete):
    limit = 1 if discrete else 3
    A = [[random_entry(rng, decimal, -limit, limit) for _ in range(n)] for _ in range(n)]
    B = [random_entry(rng, decimal, -2, 2) for _ in range(n)]
    R = rng.choice([Fraction(1), Fraction(2)] + ([Fraction(1, 2), Fraction(5, 4)] if decimal else []))
    P = random_P(rng, n, decimal)
    if rng.random() < 0.3 and n == 2 and P[0][1] != 0:
        # A zero in the gain without one in P: B orthogonal to a row of P.
        B = [P[1][1], -P[1][0]] if rng.random() < 0.5 else [-P[0][1], P[0][0]]
    return A, B, P, R


def random_problems(rng):
    found_problems = []
    for discrete in (False, True):
        form = "discrete" if discrete else "continuous"
        for decimal in (False, True):
            kind = "decimal" if decimal else "integer"
            for n in (2, 3):
                kept = 0
                while kept < PER_KIND:
                    A, B, P, R = random_problem(rng, n, decimal, discrete)
                    name = f"{kind}_{form}_{n}_{kept}"
                    found = problem(rng, name, A, B, P, R, discrete)
                    if found:
                        found_problems.append((name, found))
                        kept += 1
    return found_problems


def main():
    mp.dps = 60
    rng = random.Random(SEED)
    kept = worked(rng) + random_problems(rng)
    rows = [row for _, (found, _) in kept for row in found]
    # Beside each worked problem and the first problem of each kind whose Q has a 0 above its
    # diagonal, the same with that 0 moved to 1e-40.
    kinds = set()
    for name, (_, inputs) in kept:
        kind = name.rsplit("_", 1)[0]
        if kind in kinds and not name.startswith("worked"):
            continue
        near = near_rows(name, *inputs)
        if near:
            kinds.add(kind)
            rows += near
    write_rows(GOLDEN, "riccati_exact_zeros_golden.py", rows)


if __name__ == "__main__":
    sys.exit(main())
