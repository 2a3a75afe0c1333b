#!/usr/bin/python3
"""Golden file of Lyapunov equations and Gramians at extreme scales, tests/golden/control_lyapunov_extremes.txt.

Regenerate with a Python 3 that has sympy installed:

    python3 tests/oracles/lyapunov_extremes_golden.py

CI never runs this script: tests/capabilities/lyapunov_extremes_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every input is taken exactly as the double it is. The n^2 equations of A^T P + P A + Q = 0 or
A^T P A - P + Q = 0 are written over the integers and solved by sympy's fraction-free solve
(DomainMatrix.solve_den over ZZ); P is the symmetric part of the solution, in exact fractions.
Each shown entry is the exact entry rounded to the nearest double, then to 12 significant
digits, as the capabilities show it. positive_definite is decided by the exact leading principal
minors of P; controllable and observable by the exact determinant of the Gramian. The
controllability Gramian solves A Wc + Wc A^T + B B^T = 0, the observability one
A^T Wo + Wo A + C^T C = 0.

Before it solves, each page judges A as the eigenvalue page shows its eigenvalues
(tests/oracles/tidied_roots.py: the 60-digit roots of its exact characteristic polynomial, each
part rounded to 12 digits, a part at most 1e-12 of its root's modulus shown 0.0, no eigenvalue
made 0 beside larger ones): ctrl_lyapunov and the Gramians are refused unless the largest shown
real part is below 0, ctrl_discrete_lyapunov unless the largest modulus rounded to 12 digits is
below 1. So a continuous A with eigenvalues of -1e-300 beside -1e300 is solved.

Cases
-----
Stable matrices whose entries span the double range: uniform scales from 1e-300 to 1e300 (the
discrete equation only up to 1, where A stays stable), entries of about 0.015 or 1 mixed with
entries of 1e-301, 1e-100 or 1e-20 in one matrix, a cycle of the least normal double beside a
diagonal of -1e300, and entries at the least normal doubles (a subnormal typed into an input is
refused as the request is read); orders 2 and 4, and 6 where the spread of the exponents is
moderate. The 6 x 6 systems of the widest spreads are refused within the request's work budget
and are pinned by the test itself. From a second seed: sparse systems of the widest spreads
(diagonal A of entries from 1e-300 to 1e300, a bidiagonal chain alternating about 1e300 and
1e-300), and H2 norms of transfer functions whose poles run from 1e-150 to 1e100 (the squared
norm is the Gramian's last diagonal entry in the controllable canonical form).

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show, every number the double it must be.
"""

import math
import random
from fractions import Fraction
from pathlib import Path

from sympy import QQ, ZZ
from sympy.polys.matrices import DomainMatrix

from capability_rows import write_rows
from tidied_roots import reads_stable

SEED = 680321
SPARSE_SEED = 913577
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_lyapunov_extremes.txt"


def exact(M):
    return [[Fraction(x) for x in row] for row in M]


def kronecker_solution(A, Q, discrete):
    """P (exact fractions) with A^T P + P A + Q = 0, or A^T P A - P + Q = 0."""
    n = len(A)
    N = n * n
    rows, rhs = [], []
    for i in range(n):
        for j in range(n):
            row = [Fraction(0)] * N
            if discrete:
                row[i * n + j] += 1
                for k in range(n):
                    for l in range(n):
                        row[k * n + l] -= A[k][i] * A[l][j]
                rhs.append(Q[i][j])
            else:
                for k in range(n):
                    row[k * n + j] += A[k][i]
                    row[i * n + k] += A[k][j]
                rhs.append(-Q[i][j])
            rows.append(row)
    scale = 1
    for row, r in zip(rows, rhs):
        for x in row + [r]:
            scale = math.lcm(scale, x.denominator)
    M = DomainMatrix([[ZZ(int(x * scale)) for x in row] for row in rows], (N, N), ZZ)
    b = DomainMatrix([[ZZ(int(r * scale))] for r in rhs], (N, 1), ZZ)
    numerators, denominator = M.solve_den(b)
    d = int(denominator)
    X = [Fraction(int(numerators[k, 0].element), d) for k in range(N)]
    return [[(X[i * n + j] + X[j * n + i]) / 2 for j in range(n)] for i in range(n)]


def determinant(M):
    n = len(M)
    return DomainMatrix([[QQ(x.numerator, x.denominator) for x in row] for row in M], (n, n), QQ).det()


def positive_definite(P):
    return all(determinant([row[:k] for row in P[:k]]) > 0 for k in range(1, len(P) + 1))


def shown(x):
    return float(format(float(x), ".12g")) + 0.0


SMALLEST_NORMAL = 2.2250738585072014e-308
LYAPUNOV_UNSTABLE = "A must be stable (every eigenvalue in the left half plane)"
DISCRETE_LYAPUNOV_UNSTABLE = "A must be stable (every eigenvalue inside the unit circle)"
GRAMIAN_UNSTABLE = "A must be stable for the infinite-horizon Gramian"
OUT_OF_RANGE = "the result is out of the floating-point range for these inputs"


def shown_matrix(P):
    """The entries as an answer shows them, 12 digits each; None where a nonzero entry lies below
    the normal doubles, which makes the answer out of range (only an exact zero is 0.0)."""
    if any(x != 0 and abs(x) < SMALLEST_NORMAL for row in P for x in row):
        return None
    return [[shown(x) for x in row] for row in P]


def outputs_or_refusal(outputs):
    """The outputs, or the range refusal where a matrix of them lies below the normal doubles."""
    return OUT_OF_RANGE if any(value is None for value in outputs.values()) else outputs


def identity(n):
    return [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]


def lyapunov_row(name, A, Q, discrete):
    key = "ctrl_discrete_lyapunov" if discrete else "ctrl_lyapunov"
    if not reads_stable(A, discrete):
        return [name, key, {"A": A, "Q": Q}, DISCRETE_LYAPUNOV_UNSTABLE if discrete else LYAPUNOV_UNSTABLE]
    P = kronecker_solution(exact(A), exact(Q), discrete)
    outputs = {"P": shown_matrix(P), "positive_definite": positive_definite(P)}
    return [name, key, {"A": A, "Q": Q}, outputs_or_refusal(outputs)]


def gramian_row(name, A, v, controllability):
    vector = "B" if controllability else "C"
    if not reads_stable(A, False):
        return [name, "ctrl_ctrb_gramian" if controllability else "ctrl_obsv_gramian", {"A": A, vector: v},
                GRAMIAN_UNSTABLE]
    n = len(A)
    Ax = exact(A)
    M = [[Ax[j][i] for j in range(n)] for i in range(n)] if controllability else Ax
    vx = [Fraction(x) for x in v]
    W = kronecker_solution(M, [[vx[i] * vx[j] for j in range(n)] for i in range(n)], False)
    if controllability:
        key, matrix, verdict, vector = "ctrl_ctrb_gramian", "Wc", "controllable", "B"
    else:
        key, matrix, verdict, vector = "ctrl_obsv_gramian", "Wo", "observable", "C"
    outputs = {matrix: shown_matrix(W), verdict: determinant(W) != 0}
    return [name, key, {"A": A, vector: v}, outputs_or_refusal(outputs)]


def hurwitz(rng, n, scale):
    """Diagonally dominant with a negative diagonal: every eigenvalue in the left half plane."""
    return [[scale * (rng.uniform(-1, 1) - (2 * n if i == j else 0)) for j in range(n)] for i in range(n)]


def contraction(rng, n, scale):
    """Every row's magnitudes summing below 1: every eigenvalue inside the unit circle."""
    return [[scale * rng.uniform(-1, 1) / n for j in range(n)] for i in range(n)]


def cases(rng):
    for n in (2, 4):
        for e in (-300, -150, -50, 0, 50, 150, 300):
            s = 10.0 ** e
            A = hurwitz(rng, n, s)
            yield lyapunov_row(f"scale_{n}_1e{e}", A, identity(n), False)
            yield gramian_row(f"scale_{n}_1e{e}", A, [s * rng.uniform(-1, 1) for _ in range(n)], True)
            yield gramian_row(f"scale_{n}_1e{e}", A, [rng.uniform(-1, 1) for _ in range(n)], False)
            if e <= 0:
                yield lyapunov_row(f"scale_{n}_1e{e}", contraction(rng, n, s), identity(n), True)
        for lo in (-301, -100, -20):
            small = 10.0 ** lo
            D = [[rng.uniform(0.01, 0.02) if rng.random() < 0.5 else rng.uniform(-1, 1) * small for _ in range(n)]
                 for _ in range(n)]
            yield lyapunov_row(f"mixed_{n}_1e{lo}", D, identity(n), True)
            A = [[-2.0 * n if i == j else rng.uniform(-1, 1) * (small if rng.random() < 0.5 else 1.0)
                  for j in range(n)] for i in range(n)]
            yield lyapunov_row(f"mixed_{n}_1e{lo}", A, identity(n), False)
            yield gramian_row(f"mixed_{n}_1e{lo}", A, [1.0] * n, True)
        cycle = [[-1e300 if i == j else 0.0 for j in range(n)] for i in range(n)]
        for i in range(n):
            cycle[i][(i + 1) % n] = SMALLEST_NORMAL
        yield gramian_row(f"cycle_{n}", cycle, [1.0] * n, True)
        yield gramian_row(f"cycle_{n}", cycle, [rng.uniform(-1, 1) for _ in range(n)], False)
        least = SMALLEST_NORMAL
        D = [[rng.choice([least, -least, 1e-307, 0.0, 0.5 / n]) for _ in range(n)] for _ in range(n)]
        yield lyapunov_row(f"least_normal_{n}", D, identity(n), True)
        A = [[-1.0 if i == j else rng.choice([least, -1e-307, 0.0, 0.3]) for j in range(n)] for i in range(n)]
        Q = [[rng.choice([1.0, least]) if i == j else 0.0 for j in range(n)] for i in range(n)]
        yield lyapunov_row(f"least_normal_{n}", A, Q, False)
    n = 6
    for e in (-300, 0, 300):
        A = hurwitz(rng, n, 10.0 ** e)
        yield lyapunov_row(f"scale_6_1e{e}", A, identity(n), False)
        yield gramian_row(f"scale_6_1e{e}", A, [10.0 ** e * rng.uniform(-1, 1) for _ in range(n)], True)
    yield lyapunov_row("scale_6_1e-5", contraction(rng, n, 1e-5), identity(n), True)
    A = [[-12.0 if i == j else rng.uniform(-1, 1) * (1e-20 if rng.random() < 0.5 else 1.0) for j in range(n)]
         for i in range(n)]
    yield lyapunov_row("mixed_6_1e-20", A, identity(n), False)
    yield gramian_row("mixed_6_1e-20", A, [rng.uniform(-1, 1) for _ in range(n)], False)


def h2_row(name, num, den):
    """The H2 norm of num / den from the observability Gramian of its controllable canonical form."""
    d = [Fraction(x) for x in den]
    lead = d[0]
    a = [x / lead for x in d[1:]]
    n = len(a)
    c = [Fraction(0)] * (n - len(num)) + [Fraction(x) / lead for x in num]
    A = [[Fraction(1) if j == i + 1 else Fraction(0) for j in range(n)] for i in range(n - 1)]
    A.append([-a[n - 1 - j] for j in range(n)])
    C = list(reversed(c))
    W = kronecker_solution(A, [[C[i] * C[j] for j in range(n)] for i in range(n)], False)
    s = W[n - 1][n - 1]
    return [name, "ctrl_h2_norm", {"num": num, "den": den},
            {"h2": shown(math.sqrt(float(s))), "h2_squared": shown(float(s))}]


def monic_with_roots(roots):
    c = [1.0]
    for r in roots:
        c = [x + (c[i - 1] * r if i > 0 else 0.0) for i, x in enumerate(c + [0.0])]
    return c


def sparse_cases(rng):
    """Sparse systems of the widest spreads, which solve in milliseconds, and H2 norms of roots
    from 1e-150 to 1e100."""
    def spread(exponents):
        return [-rng.uniform(1, 9) * 10.0 ** e for e in exponents]

    for n, exponents in ((4, (-300, -100, 100, 300)), (6, (-300, -200, -100, 100, 200, 300))):
        d = spread(exponents)
        diagonal = [[d[i] if i == j else 0.0 for j in range(n)] for i in range(n)]
        yield lyapunov_row(f"sparse_diagonal_{n}", diagonal, identity(n), False)
        yield gramian_row(f"sparse_diagonal_{n}", diagonal, [rng.uniform(-1, 1) for _ in range(n)], True)
        yield gramian_row(f"sparse_diagonal_{n}", diagonal, [rng.uniform(-1, 1) for _ in range(n)], False)
        small = [rng.choice([-1, 1]) * rng.uniform(0.1, 0.9) * 10.0 ** e for e in (-300, -200, -100, -50, -1, 0)[:n]]
        discrete = [[small[i] if i == j else 0.0 for j in range(n)] for i in range(n)]
        yield lyapunov_row(f"sparse_discrete_diagonal_{n}", discrete, identity(n), True)
        chain = [-rng.uniform(1, 9) * (1e300 if i % 2 == 0 else 1e-300) for i in range(n)]
        bidiagonal = [[chain[i] if i == j else (1.0 if j == i + 1 else 0.0) for j in range(n)] for i in range(n)]
        yield lyapunov_row(f"sparse_bidiagonal_{n}", bidiagonal, identity(n), False)
        yield gramian_row(f"sparse_bidiagonal_{n}", bidiagonal, [1.0] * n, False)
        if n == 4:
            # The transposed chains of order 6: tests/oracles/triangular_lyapunov_golden.py.
            yield gramian_row(f"sparse_bidiagonal_{n}", bidiagonal, [1.0] * n, True)
    for exponents in ((-150, 100), (-150, -50, 50, 100), (-150, -100, -50, 0, 50, 100)):
        roots = [rng.uniform(1, 9) * 10.0 ** e for e in exponents]
        den = monic_with_roots(roots)
        num = [rng.uniform(-1, 1) for _ in range(len(roots) - 1)]
        yield h2_row(f"h2_roots_{len(roots)}", num, den)
        yield h2_row(f"h2_roots_{len(roots)}_unit", [1.0], den)


def main():
    rng = random.Random(SEED)
    rows = list(cases(rng)) + list(sparse_cases(random.Random(SPARSE_SEED)))
    write_rows(GOLDEN, "lyapunov_extremes_golden.py", rows)


if __name__ == "__main__":
    main()
