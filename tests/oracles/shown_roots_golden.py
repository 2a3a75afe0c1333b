#!/usr/bin/python3
"""Golden file of the roots and eigenvalues as the engine shows them, tests/golden/control_shown_roots.txt.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/shown_roots_golden.py

CI never runs this script: tests/capabilities/eigenvalues_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every polynomial is exact: integer coefficients, or the characteristic polynomial of a matrix of
doubles formed by sympy in rationals (Berkowitz). sympy splits it into square-free factors, and
mpmath's polyroots finds each factor's roots at a precision of its own (the coefficients' bits
and 100 digits more), with its error estimate required far below the twelfth digit. Each root is
then shown as the engine shows it: a part at most 1e-12 of the root's modulus is 0.0, any other
part is rounded to 12 significant digits (half to even). A case whose root lies within 1e-30 of
its size of a point where its shown digits change is left out: no finite oracle decides it; so
is a case the oracle does not settle (mpmath does not converge, or not within a minute).

Cases
-----
Integer polynomials, products of (b s - a)^m and (s^2 + p s + q)^m with every multiplicity to 8,
a factor shared by two products (an exact cancellation, once expanded a repeated root), and
roots 10^-k apart; matrices of order 2 to 6 with entries from 1e-300 to 1e300: diagonal scalings
of random matrices (eigenvalues spread over decades), clusters c I + 10^-k N, a cycle of tiny
entries around a repeated diagonal, and Jordan blocks perturbed below their twelfth digit.

File format: tab-separated fields, lists as [a, b]:
    name  kind  input  roots
kind is "poly" (input: the coefficients, highest power first, as decimal integer strings) or
"matrix" (input: the request's JSON object for ctrl_ss_eigenvalues); roots is the list of the
shown [re, im] pairs in the engine's order, or "refused" where the characteristic polynomial,
which ctrl_ss_eigenvalues shows too, leaves the floats' range (a coefficient beyond the largest
double, or nonzero below the normal doubles: no zero, so never shown 0.0).
"""

import json
import multiprocessing
import random
import signal
import sys
from decimal import Decimal, ROUND_HALF_EVEN
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy
from mpmath.libmp.libhyper import NoConvergence

SEED = 551207
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_shown_roots.txt"
CASE_SECONDS = 60
SMALLEST_NORMAL = sympy.Rational(1, 2 ** 1022)
s = sympy.symbols("s")


class Undecided(Exception):
    pass


def twelve_digits(x, size):
    """The part x of a root of modulus size as shown (mpf values)."""
    if abs(x) <= size * mpmath.mpf(10) ** -12:
        if abs(abs(x) - size * mpmath.mpf(10) ** -12) < size * mpmath.mpf(10) ** -30:
            raise Undecided()
        return 0.0
    text = mpmath.nstr(x, 60, strip_zeros=False)
    d = Decimal(text)
    exponent = d.adjusted()
    quantum = Decimal(1).scaleb(exponent - 11)
    rounded = d.quantize(quantum, rounding=ROUND_HALF_EVEN)
    if abs(d - rounded) > quantum / 2 - abs(d) * Decimal(10) ** -30:
        raise Undecided()
    return float(rounded) + 0.0


def shown_roots(poly):
    """The shown roots of an exact sympy polynomial in s."""
    poly = sympy.Poly(poly, s)
    shown = []
    zeros = 0
    while poly.degree() > 0 and poly.eval(0) == 0:
        poly = sympy.Poly(sympy.quo(poly.as_expr(), s), s)
        zeros += 1
    shown += [(0.0, 0.0)] * zeros
    _, factors = poly.sqf_list()
    for factor, multiplicity in factors:
        _, factor = factor.clear_denoms(convert=True)
        coefficients = [int(c) for c in factor.all_coeffs()]
        bits = max(abs(c).bit_length() for c in coefficients)
        dps = bits * 3 // 10 + 100
        with mpmath.workdps(dps):
            roots, error = mpmath.polyroots(coefficients, maxsteps=4000, extraprec=4 * dps, error=True)
            for r in roots:
                size = abs(r)
                if error > size * mpmath.mpf(10) ** -40:
                    raise Undecided()
                re, im = twelve_digits(mpmath.re(r), size), twelve_digits(mpmath.im(r), size)
                shown += [(re, im)] * multiplicity
    return sorted(shown)


# ---- Polynomials.


def product(factors):
    p = sympy.Integer(1)
    for f, m in factors:
        p *= f**m
    return sympy.expand(p)


def linear(rng):
    b = rng.choice([1, 1, 2, 3, 7, 10])
    return b * s - rng.randint(-12, 12)


def quadratic(rng):
    p = rng.randint(-6, 6)
    return s**2 + p * s + p * p // 4 + rng.randint(1, 30)


def multiple_roots(rng):
    return product([(linear(rng) if rng.random() < 0.6 else quadratic(rng), rng.randint(1, 8)) for _ in range(rng.randint(1, 3))])


def every_multiplicity(rng, m):
    return product([(linear(rng), m), (quadratic(rng), rng.randint(1, 2))])


def cancellation(rng):
    shared = linear(rng) if rng.random() < 0.5 else quadratic(rng)
    return product([(shared, 1), (linear(rng), 1)]) * product([(shared, rng.randint(1, 3)), (quadratic(rng), 1)])


def close_roots(rng):
    a = rng.randint(-5, 5)
    k = rng.choice([3, 6, 9, 14, 20])
    return sympy.expand((10**k * s - a * 10**k) * (10**k * s - a * 10**k - 1) * quadratic(rng))


# ---- Matrices.


def scale(rng):
    return 10.0 ** rng.uniform(-300, 300)


def spread_matrix(rng, n):
    d = [10.0 ** rng.uniform(-100, 100) for _ in range(n)]
    return [[rng.uniform(-5, 5) * d[i] / d[j] for j in range(n)] for i in range(n)]


def cluster_matrix(rng, n):
    c = rng.uniform(-3, 3) * 10.0 ** rng.uniform(-300, 300)
    eps = abs(c) * 10.0 ** -rng.choice([13, 20, 50, 200])
    return [[(c if i == j else 0.0) + rng.uniform(-1, 1) * eps for j in range(n)] for i in range(n)]


def tiny_cycle(rng, n):
    d = rng.choice([-1.0, 1.0]) * scale(rng)
    e = 10.0 ** rng.uniform(-307, -250)  # normal: a subnormal typed into an input is refused
    return [[d if i == j else (e if j == (i + 1) % n else 0.0) for j in range(n)] for i in range(n)]


def perturbed_jordan(rng, n):
    d = rng.choice([-2.0, -1.0, 0.5, 3.0]) * 10.0 ** rng.uniform(-200, 200)
    e = abs(d) * 10.0 ** -rng.uniform(40, 290)
    A = [[d if i == j else (abs(d) if j == i + 1 else 0.0) for j in range(n)] for i in range(n)]
    A[n - 1][0] = e
    return A


def char_poly(A):
    M = sympy.Matrix([[sympy.Rational(Fraction(x)) for x in row] for row in A])
    return M.charpoly(s).as_expr()


def undecided(signum, frame):
    raise Undecided()


def answer(case):
    name, kind, data = case
    signal.signal(signal.SIGALRM, undecided)
    signal.alarm(CASE_SECONDS)
    try:
        if kind == "poly":
            roots = shown_roots(data)
            text = json.dumps([str(int(c)) for c in sympy.Poly(data, s).all_coeffs()])
        else:
            poly = char_poly(data)
            text = json.dumps({"A": data})
            if any(abs(c) > sys.float_info.max or 0 < abs(c) < SMALLEST_NORMAL
                   for c in sympy.Poly(poly, s).all_coeffs()):
                return "\t".join([name, kind, text, json.dumps("refused")])
            roots = shown_roots(poly)
    except (Undecided, NoConvergence):
        return None
    finally:
        signal.alarm(0)
    return "\t".join([name, kind, text, json.dumps([[re, im] for re, im in roots])])


def main():
    rng = random.Random(SEED)
    cases = []
    for k in range(30):
        cases.append((f"multiple_{k + 1}", "poly", multiple_roots(rng)))
    for m in range(1, 9):
        for k in range(3):
            cases.append((f"multiplicity_{m}_{k + 1}", "poly", every_multiplicity(rng, m)))
    for k in range(15):
        cases.append((f"cancellation_{k + 1}", "poly", cancellation(rng)))
    for k in range(15):
        cases.append((f"close_{k + 1}", "poly", close_roots(rng)))
    for kind, make in [("spread", spread_matrix), ("cluster", cluster_matrix), ("cycle", tiny_cycle), ("jordan", perturbed_jordan)]:
        for k in range(20):
            cases.append((f"{kind}_{k + 1}", "matrix", make(rng, 2 + k % 5)))
    lines = [
        "# Written by tests/oracles/shown_roots_golden.py with sympy and mpmath; do not edit by hand.",
        "# name<TAB>kind<TAB>input<TAB>roots",
    ]
    with multiprocessing.Pool(3) as pool:
        for line, case in zip(pool.imap(answer, cases), cases):
            print(case[0], "left out" if line is None else "", file=sys.stderr)
            if line is not None:
                lines.append(line)
    GOLDEN.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
