#!/usr/bin/python3
"""Golden file of Lyapunov equations and Gramians of triangular matrices at extreme scales,
tests/golden/control_lyapunov_triangular.txt.

Regenerate with a Python 3 that has sympy installed:

    python3 tests/oracles/triangular_lyapunov_golden.py

CI never runs this script: tests/capabilities/lyapunov_extremes_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
The same as tests/oracles/lyapunov_extremes_golden.py, whose rows it writes: every input taken
exactly as the double it is, the n^2 equations of the Kronecker system written over the integers
and solved by sympy's fraction-free solve (DomainMatrix.solve_den over ZZ), with no use of the
triangular structure that the capabilities solve by substitution; each shown entry the exact one
rounded to the nearest double, then to 12 significant digits.

Cases
-----
Upper and lower triangular A of order 4 and 6 whose entries span the double range: chains
alternating about 1e300 and 1e-300 with ones beside the diagonal (whose Kronecker systems fill in
as they are eliminated), and full triangles whose diagonals run from 1e-300 to 1e300 with entries
beside them of up to the smaller diagonal entry, or 1e-8 of it; for ctrl_lyapunov, both Gramians (the controllability one solves
with A transposed, so an upper A gives a lower system and the other way round) and, for
diagonals inside the unit circle down to 1e-300, ctrl_discrete_lyapunov.

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show, every number the double it must be.
"""

import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from lyapunov_extremes_golden import SMALLEST_NORMAL, gramian_row, identity, lyapunov_row, write_rows  # noqa: E402

SEED = 731429
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_lyapunov_triangular.txt"


def transposed(M):
    return [list(row) for row in zip(*M)]


def triangle(diagonal, beside, upper):
    """The upper (or lower) triangular matrix of this diagonal and beside(i, j) off it."""
    n = len(diagonal)
    return [[diagonal[i] if i == j else (beside(i, j) if (i < j) == upper else 0.0) for j in range(n)]
            for i in range(n)]


def typed(x):
    """x as a request can carry it: a subnormal typed into an input is refused as the request is
    read, so an entry below the normal doubles is raised to the least normal double of its sign."""
    return math.copysign(SMALLEST_NORMAL, x) if 0 < abs(x) < SMALLEST_NORMAL else x


def symmetric(rng, n):
    """A symmetric Q with a dominant positive diagonal."""
    Q = [[0.0] * n for _ in range(n)]
    for i in range(n):
        Q[i][i] = rng.uniform(n, 2 * n)
        for j in range(i):
            Q[i][j] = Q[j][i] = rng.uniform(-1, 1)
    return Q


def continuous_rows(rng, name, A):
    n = len(A)
    yield lyapunov_row(name, A, symmetric(rng, n), False)
    yield gramian_row(name, A, [rng.uniform(-1, 1) for _ in range(n)], True)
    yield gramian_row(name, A, [1.0] * n, False)


def cases(rng):
    for n in (4, 6):
        for upper in (True, False):
            side = "upper" if upper else "lower"
            chain = [-rng.uniform(1, 9) * (1e300 if i % 2 == 0 else 1e-300) for i in range(n)]
            A = triangle(chain, lambda i, j: 1.0 if abs(i - j) == 1 else 0.0, upper)
            yield from continuous_rows(rng, f"chain_{side}_{n}", A)
            exponents = [-300, 300, -100, 100, 0, -200][:n]
            diagonal = [-rng.uniform(1, 9) * 10.0 ** e for e in exponents]
            # Beside the diagonal at most the smaller of the two diagonal entries, so that P stays
            # within the doubles.
            A = triangle(diagonal, lambda i, j: typed(rng.uniform(-1, 1) * rng.choice([1.0, 1e-8]) *
                                                      min(abs(diagonal[i]), abs(diagonal[j]))), upper)
            yield from continuous_rows(rng, f"full_{side}_{n}", A)
            inside = [rng.choice([-1, 1]) * rng.uniform(0.1, 0.9) * 10.0 ** e for e in (-300, -1, -200, 0, -100, -20)[:n]]
            A = triangle(inside, lambda i, j: rng.uniform(-1, 1) * rng.choice([0.5, 1e-301]), upper)
            yield lyapunov_row(f"discrete_{side}_{n}", A, identity(n), True)
            chain = [rng.uniform(0.1, 0.9) * (1.0 if i % 2 == 0 else 1e-300) for i in range(n)]
            A = triangle(chain, lambda i, j: 1.0 if abs(i - j) == 1 else 0.0, upper)
            yield lyapunov_row(f"discrete_chain_{side}_{n}", A, symmetric(rng, n), True)


def main():
    write_rows(GOLDEN, "triangular_lyapunov_golden.py", list(cases(random.Random(SEED))))


if __name__ == "__main__":
    main()
