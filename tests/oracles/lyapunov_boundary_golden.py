#!/usr/bin/python3
"""Golden file of Lyapunov equations whose A lies a hair from the stability boundary or on it,
tests/golden/control_lyapunov_boundary.txt.

Regenerate with a Python 3 that has sympy and mpmath installed:

    python3 tests/oracles/lyapunov_boundary_golden.py

CI never runs this script: tests/capabilities/lyapunov_extremes_test.cpp only reads the committed
file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every entry of A is taken exactly as the double it is. Whether an eigenvalue lies exactly on the
boundary is decided exactly by sympy on the characteristic polynomial p: on the imaginary axis
when Re p(iy) and Im p(iy) have a common real root; on the unit circle when p(-1) = 0 or the
Moebius image (1 - s)^n p((1 + s) / (1 - s)) has a root on the axis. Otherwise the eigenvalues of
A at 60 digits (mpmath's eig) give the largest real part or the largest modulus, whose distance
from 0 or 1 (1e-17 and more here) lies far beyond their error. Each case names the side it was
built for, and the script stops where the doubles put it elsewhere.

The pages judge A by the rule of tests/oracles/tidied_roots.py on the 60-digit roots of p, as
tests/oracles/stability_pages.py reads it, on A's eigenvalues as ctrl_ss_eigenvalues shows them
(each part to 12 digits, a real part at most 1e-12 of its root's modulus shown 0.0):
ctrl_lyapunov and ctrl_ctrb_gramian solve A, and ctrl_ss_eigenvalues calls it stable, where the
largest shown real part is below 0, ctrl_discrete_lyapunov where the largest modulus rounded to
12 digits is below 1. So A a hair inside
the boundary may be refused, but never one on it or beyond it solved. A solved row holds P as
tests/oracles/lyapunov_extremes_golden.py solves it (the exact Kronecker system); a refused one
the refusal's text.

Every matrix also has a row of each page that judges it against the imaginary axis (for a matrix
of the unit circle's cases too): ctrl_ss_eigenvalues with its verdict alone, {"stable": ...} (its
eigenvalues are tests/golden/control_eigenvalues.txt's to test), and ctrl_ctrb_gramian of
B = [1, ..., 1], its exact Gramian or the refusal's text.

Cases
-----
For both equations, eigenvalues 1e-12, 1e-13, 1e-14, 1e-15 and about 1e-16 either side of the
boundary: a pair -e +- wj with e given as an entry, a real eigenvalue from a determinant that
cancels to the last bits, a defective (Jordan) pair or real eigenvalue, and dense matrices T D
T^-1 of a random unimodular T (seed 815273) at 1e-12 and 1e-13; then matrices exactly on the
boundary: a pair +-wj, a trace-free dense 2 x 2, a singular A, a Jordan block on the axis, pairs
on the unit circle at angles whose rounded parts put them inside (0.5 +- sqrt(0.75) j), the
3-cycle of the cube roots of unity, and real eigenvalues 1 and -1.

File format: tab-separated fields:
    name  key  inputs  outputs
where inputs is the request's JSON object and outputs the JSON object of the values the answer
must show (ctrl_ss_eigenvalues: of its verdict), or the refusal's text in quotes.
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath import mp, mpf

sys.path.insert(0, str(Path(__file__).resolve().parent))
from capability_rows import write_rows  # noqa: E402
import stability_pages as pages  # noqa: E402
from lyapunov_extremes_golden import identity  # noqa: E402

mp.dps = 60
SEED = 815273
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_lyapunov_boundary.txt"
DISTANCES = (1e-12, 1e-13, 1e-14, 1e-15)
HAIR = 2.3e-16  # the least distance from 1 that a double near 1 can hold on both sides
# (sign of the distance, the side it puts A on): -1 inside the boundary, +1 outside.
SIDES = ((-1, "stable"), (1, "unstable"))

s, y = sympy.symbols("s y")


def exact(M):
    """The matrix of doubles M as the sympy rationals they are."""
    return sympy.Matrix([[sympy.Rational(Fraction(x).numerator, Fraction(x).denominator) for x in r] for r in M])


def char_poly(A):
    """det(sI - A) of the exact doubles, as a sympy Poly."""
    return exact(A).charpoly(s)


def root_on_axis(p):
    """Whether the polynomial p(s) has a root on the imaginary axis, exactly: p(iy) = R(y) + i I(y)
    with R the even powers' terms and I the odd ones', and a real root common to both."""
    re, im = sympy.Poly(0, y), sympy.Poly(0, y)
    for (k,), c in p.terms():
        term = sympy.Poly(c * (-1) ** (k // 2) * y**k, y)
        if k % 2 == 0:
            re += term
        else:
            im += term
    common = sympy.gcd(re, im)
    return common.degree() >= 1 and common.count_roots() > 0


def root_on_circle(p):
    """Whether p(z) has a root on the unit circle, exactly: z = -1, or an image on the axis."""
    if p.eval(-1) == 0:
        return True
    n = p.degree()
    image = sympy.Poly(sympy.cancel((1 - s) ** n * p.as_expr().subs(s, (1 + s) / (1 - s))), s)
    return root_on_axis(image)


def margin(A, discrete):
    """The largest real part, or the largest modulus less 1, of A's eigenvalues at 60 digits."""
    eigenvalues = mp.eig(mp.matrix([[mpf(x) for x in row] for row in A]), left=False, right=False)
    if discrete:
        return max(abs(z) for z in eigenvalues) - 1
    return max(mpmath.re(z) for z in eigenvalues)


def side(A, discrete):
    """'on', 'stable' or 'unstable', decided as the module's docstring says."""
    p = char_poly(A)
    if (root_on_circle if discrete else root_on_axis)(p):
        return "on"
    m = margin(A, discrete)
    assert abs(m) > mpf("1e-20"), (A, m)
    return "stable" if m < 0 else "unstable"


def lyapunov_boundary_row(name, A, discrete):
    if discrete:
        return [name, "ctrl_discrete_lyapunov", {"A": A, "Q": identity(len(A))}, pages.discrete_lyapunov(A)]
    return [name, "ctrl_lyapunov", {"A": A, "Q": identity(len(A))}, pages.lyapunov(A)]


def axis_page_rows(name, A):
    """The pages that judge A against the imaginary axis: ctrl_ss_eigenvalues' verdict alone (its
    eigenvalues are control_eigenvalues.txt's to test) and the controllability Gramian of
    B = [1, ..., 1], solved exactly or refused."""
    yield [name, "ctrl_ss_eigenvalues", {"A": A}, {"stable": pages.ss_eigenvalues(A)["stable"]}]
    B = [1.0] * len(A)
    yield [name, "ctrl_ctrb_gramian", {"A": A, "B": B}, pages.gramian(A, B, True)]


def rows(name, A, discrete, meant):
    """A's Lyapunov row, then its rows of the pages that judge it against the imaginary axis."""
    found = side(A, discrete)
    assert found == meant, (name, A, found, meant)
    row = lyapunov_boundary_row(name, A, discrete)
    assert isinstance(row[3], str) or found == "stable", (name, "solved off the stable side")
    yield row
    yield from axis_page_rows(name, A)


def block_diagonal(*blocks):
    n = sum(len(b) for b in blocks)
    M = [[0.0] * n for _ in range(n)]
    at = 0
    for b in blocks:
        for i, r in enumerate(b):
            for j, x in enumerate(r):
                M[at + i][at + j] = x
        at += len(b)
    return M


def unimodular(rng, n):
    """A random integer matrix of determinant 1 and its inverse, both exact."""
    T = sympy.eye(n)
    for _ in range(2 * n):
        i, j = rng.sample(range(n), 2)
        E = sympy.eye(n)
        E[i, j] = rng.choice([-1, 1])
        T = T * E
    return T, T.inv()


def similar(rng, D):
    """T D T^-1 for a random unimodular T, each entry rounded to its double."""
    T, Ti = unimodular(rng, len(D))
    M = T * exact(D) * Ti
    return [[float(M[i, j]) for j in range(len(D))] for i in range(len(D))]


def continuous_cases(rng):
    for d in DISTANCES + (1e-16,):
        for sign, meant in SIDES:
            e = sign * d
            w = rng.uniform(0.5, 4)
            yield from rows(f"pair_{sign * d:g}", [[e, w], [-w, e]], False, meant)
            yield from rows(f"jordan_pair_{sign * d:g}",
                      [[e, w, 1.0, 0.0], [-w, e, 0.0, 1.0], [0.0, 0.0, e, w], [0.0, 0.0, -w, e]], False, meant)
    for d in DISTANCES:
        for sign, meant in SIDES:
            # det = c - 1 with c the double of 1 - sign d: a real eigenvalue of about -det / 2.
            yield from rows(f"real_{sign * d:g}", [[-1.0, 1.0], [1.0, -(1.0 - sign * d)]], False, meant)
            yield from rows(f"jordan_real_{sign * d:g}", [[sign * d, 1.0, 0.0], [0.0, sign * d, 1.0], [0.0, 0.0, -3.0]],
                      False, meant)
    for d in DISTANCES[:2]:
        for sign, meant in SIDES:
            w = rng.uniform(0.5, 4)
            D = block_diagonal([[sign * d, w], [-w, sign * d]], [[-rng.uniform(0.5, 2)]])
            yield from rows(f"dense_{sign * d:g}", similar(rng, D), False, meant)
    w = rng.uniform(0.5, 4)
    yield from rows("on_pair", [[0.0, w], [-w, 0.0]], False, "on")
    a, b = rng.uniform(-1, 1), rng.uniform(0.5, 2)
    yield from rows("on_trace_free", [[a, b], [-(a * a + 1) / b - rng.uniform(0, 1), -a]], False, "on")
    yield from rows("on_singular", [[-1.0, 2.0], [0.5, -1.0]], False, "on")
    yield from rows("on_jordan_pair", [[0.0, w, 1.0, 0.0], [-w, 0.0, 0.0, 1.0], [0.0, 0.0, 0.0, w], [0.0, 0.0, -w, 0.0]],
              False, "on")
    yield from rows("on_dense", similar(rng, block_diagonal([[0.0, 2.0], [-2.0, 0.0]], [[-1.0]])), False, "on")


def rotation(r, theta):
    """r times the rotation by theta, each entry rounded to its double: the pair r e^(+-j theta)."""
    cosine, sine = r * mpmath.cos(theta), r * mpmath.sin(theta)
    return [[float(cosine), float(-sine)], [float(sine), float(cosine)]]


def discrete_cases(rng):
    for d in DISTANCES + (HAIR,):
        for sign, meant in SIDES:
            yield from rows(f"pair_{sign * d:g}", [[0.0, 1.0], [-(1.0 + sign * d), 0.0]], True, meant)
            r = 1.0 + sign * d
            yield from rows(f"jordan_{sign * d:g}", [[r, 1.0], [0.0, r]], True, meant)
            yield from rows(f"minus_one_{sign * d:g}", [[0.5, 0.0], [3.0, -r]], True, meant)
    for d in DISTANCES[:3]:
        for sign, meant in SIDES:
            theta = mpf(rng.uniform(0.05, 3.1))
            yield from rows(f"angled_pair_{sign * d:g}", rotation(1 + sign * mpf(d), theta), True, meant)
    for d in DISTANCES[:2]:
        for sign, meant in SIDES:
            D = block_diagonal(rotation(1 + sign * mpf(d), mpf(rng.uniform(0.05, 3.1))), [[rng.uniform(-0.9, 0.9)]])
            yield from rows(f"dense_{sign * d:g}", similar(rng, D), True, meant)
    yield from rows("on_pair", [[0.0, 1.0], [-1.0, 0.0]], True, "on")
    yield from rows("on_angled_pair", [[0.5, -0.75], [1.0, 0.5]], True, "on")
    yield from rows("on_angled_pair_2", [[0.25, -0.9375], [1.0, 0.25]], True, "on")
    yield from rows("on_cube_roots", [[0.0, 1.0, 0.0], [0.0, 0.0, 1.0], [1.0, 0.0, 0.0]], True, "on")
    yield from rows("on_one", [[1.0, 5.0], [0.0, 0.25]], True, "on")
    yield from rows("on_minus_one", [[-1.0, 5.0], [0.0, 0.25]], True, "on")
    yield from rows("on_dense", similar(rng, block_diagonal([[0.5, -0.75], [1.0, 0.5]], [[0.25]])), True, "on")


def main():
    rng = random.Random(SEED)
    rows = list(continuous_cases(rng)) + list(discrete_cases(rng))
    write_rows(GOLDEN, "lyapunov_boundary_golden.py", rows)


if __name__ == "__main__":
    main()
