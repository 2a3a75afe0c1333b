#!/usr/bin/python3
"""Golden file of roots and eigenvalues with a part exactly on a 12-digit rounding tie,
tests/golden/control_tied_roots.txt.

Regenerate with a Python 3 that has mpmath and sympy installed:

    python3 tests/oracles/tied_roots_golden.py

CI never runs this script: tests/capabilities/eigenvalues_oracle_test.cpp only reads the
committed file. The output is deterministic (a fixed seed, no clock).

The oracle
----------
Every polynomial is exact: integer coefficients, or the characteristic polynomial of a matrix of
doubles formed by sympy in rationals. sympy finds its roots in radicals (every factor here is of
degree 1 or 2) and splits each into its real and imaginary parts. A part that sympy proves
rational is rounded exactly (Decimal, half to even: a part on a tie goes to the even neighbour);
any other part is evaluated by mpmath to 80 digits and rounded half to even, and a case where it
lies within 1e-40 of its size of a tie is left out. A part at most 1e-12 of the root's modulus is
0.0, decided in rationals where both are rational. The rounding of a tie never depends on the
engine's own test of the tie.

Cases
-----
A 12-digit tie is a number of 13 significant digits whose last is 5. Polynomials: pairs whose
real part, imaginary part or both are ties, real roots on ties beside other roots, two roots a
tie plus or minus an imaginary part past the twelfth digit (shown as two real roots), at decimal
scales from 1e-8 to 1e8. Matrices of doubles (ctrl_ss_eigenvalues): the ties a double holds
exactly (m 2^-j, from about 4e-6 to 1e12) as the real part, the imaginary part or both of
[[a, t], [-t, a]], as the real part of a companion matrix [[0, 1], [-c, -b]], and beside a real
eigenvalue on a tie in a block-diagonal 3 x 3; and the lightly damped plants of doubles
[1, 2.00048828125, 5] and [1, 2^-17, 1] with the state matrix of the second.

File format: as tests/golden/control_shown_roots.txt (tab-separated name, kind, input, roots;
kind "poly" with the coefficients highest power first as decimal integer strings, or "matrix"
with the request's JSON object for ctrl_ss_eigenvalues; roots the shown [re, im] pairs in the
engine's order).
"""

import json
import random
import sys
from decimal import ROUND_HALF_EVEN, Decimal, getcontext
from fractions import Fraction
from pathlib import Path

import mpmath
import sympy

SEED = 640213
HERE = Path(__file__).resolve().parent.parent
GOLDEN = HERE / "golden" / "control_tied_roots.txt"
s = sympy.symbols("s")
getcontext().prec = 120
mpmath.mp.dps = 80


class Undecided(Exception):
    pass


def decimal_of(x):
    """A Fraction or a sympy number as a Decimal: exact for a terminating Fraction."""
    if isinstance(x, Fraction):
        return Decimal(x.numerator) / Decimal(x.denominator)
    return Decimal(mpmath.nstr(mpmath.mpf(sympy.N(x, 90)), 85, strip_zeros=False))


def rounded(x, exact):
    """x (nonzero) rounded to 12 significant digits, half to even."""
    d = decimal_of(x)
    quantum = Decimal(1).scaleb(d.adjusted() - 11)
    r = d.quantize(quantum, rounding=ROUND_HALF_EVEN)
    if not exact and abs(abs(d - r) - quantum / 2) < abs(d) * Decimal(10) ** -40:
        raise Undecided()
    return float(r) + 0.0


def rational(expr):
    expr = sympy.simplify(expr)
    return Fraction(int(expr.p), int(expr.q)) if expr.is_Rational else None


def shown_part(part, other):
    """The part as shown beside the other part of the same root (sympy expressions)."""
    if part == 0:
        return 0.0
    exact = rational(part)
    other_exact = rational(other)
    if exact is not None and other_exact is not None:
        if exact * exact * 10**24 <= exact * exact + other_exact * other_exact:
            return 0.0
        return rounded(exact, True)
    size = sympy.N(sympy.sqrt(part**2 + other**2), 90)
    value = sympy.N(part, 90)
    if abs(abs(value) - size * sympy.Rational(1, 10**12)) < size * sympy.Rational(1, 10**40):
        raise Undecided()
    if abs(value) <= size * sympy.Rational(1, 10**12):
        return 0.0
    return rounded(exact if exact is not None else part, exact is not None)


def shown_roots(poly):
    shown = []
    for root, multiplicity in sympy.roots(sympy.Poly(poly, s)).items():
        re, im = sympy.re(root), sympy.im(root)
        shown += [(shown_part(re, im), shown_part(im, re))] * multiplicity
    if len(shown) != sympy.Poly(poly, s).degree():
        raise Undecided()
    return sorted(shown)


# ---- Ties.


def decimal_tie(rng, exponent):
    """A random tie of 13 significant digits at 10^exponent, as a Fraction, with its sign."""
    digits = rng.randrange(10**11, 10**12) * 10 + 5
    return rng.choice([-1, 1]) * Fraction(digits) * Fraction(10) ** (exponent - 12)


def dyadic_tie(rng):
    """A tie that a double holds exactly: m 2^-j with m 5^j of 13 digits, m odd."""
    while True:
        j = rng.randint(1, 18)
        low = -(-10**12 // 5**j)
        high = (10**13 - 1) // 5**j
        if low > high:
            continue
        m = rng.randint(low, high) | 1
        if 10**12 <= m * 5**j < 10**13:
            return rng.choice([-1, 1]) * Fraction(m, 2**j)


def short_rational(rng, exponent):
    return Fraction(rng.randint(1, 999), rng.randint(1, 99)) * Fraction(10) ** exponent * rng.choice([-1, 1])


def quadratic(re, im2):
    """(s - re)^2 + im2 as a sympy polynomial in rationals."""
    return (s - sympy.Rational(re.numerator, re.denominator)) ** 2 + sympy.Rational(im2.numerator, im2.denominator)


def integer_coefficients(poly):
    p = sympy.Poly(sympy.expand(poly), s)
    _, p = p.clear_denoms(convert=True)
    return [str(int(c)) for c in p.all_coeffs()]


def tied_polynomial(rng, kind, exponent):
    if kind == "real_part":
        r = decimal_tie(rng, exponent)
        return quadratic(r, short_rational(rng, 2 * exponent) ** 2 * Fraction(rng.choice([2, 3, 5, 7])))
    if kind == "imaginary_part":
        t = decimal_tie(rng, exponent)
        return quadratic(short_rational(rng, exponent), t * t)
    if kind == "both":
        r, t = decimal_tie(rng, exponent), decimal_tie(rng, exponent)
        return quadratic(r, t * t)
    if kind == "real_root":
        r = decimal_tie(rng, exponent)
        return (s - sympy.Rational(r.numerator, r.denominator)) * quadratic(short_rational(rng, exponent), Fraction(rng.randint(1, 9)) * Fraction(10) ** (2 * exponent))
    # Two roots r +- i eps, eps past the twelfth digit: shown as r twice.
    r = decimal_tie(rng, exponent)
    eps = abs(r) * Fraction(1, 10 ** rng.randint(13, 30))
    return quadratic(r, eps * eps)


def rotation(a, t):
    return [[float(a), float(t)], [-float(t), float(a)]]


def companion(a, c):
    return [[0.0, 1.0], [-float(c), float(2 * a)]]


def block(x, a, t):
    return [[float(x), 0.0, 0.0], [0.0, float(a), float(t)], [0.0, -float(t), float(a)]]


def ordinary_double(rng):
    return Fraction(rng.choice([-3.5, -1.0, -0.25, 0.5, 2.0, 6.0, 1e-3, -7e4]))


def char_poly(A):
    M = sympy.Matrix([[sympy.Rational(Fraction(x)) for x in row] for row in A])
    return M.charpoly(s).as_expr()


def tied_matrix(rng, kind):
    if kind == "rotation_real":
        return rotation(dyadic_tie(rng), ordinary_double(rng))
    if kind == "rotation_imaginary":
        return rotation(ordinary_double(rng), dyadic_tie(rng))
    if kind == "rotation_both":
        return rotation(dyadic_tie(rng), dyadic_tie(rng))
    if kind == "companion":
        a = dyadic_tie(rng)
        return companion(a, a * a * Fraction(rng.choice([2, 3, 5, 17])))
    return block(dyadic_tie(rng), dyadic_tie(rng), ordinary_double(rng))


def main():
    rng = random.Random(SEED)
    lines = [
        "# Written by tests/oracles/tied_roots_golden.py with sympy and mpmath; do not edit by hand.",
        "# name<TAB>kind<TAB>input<TAB>roots",
    ]
    for kind in ["real_part", "imaginary_part", "both", "real_root", "cluster"]:
        for k in range(12):
            exponent = rng.randint(-8, 8)
            poly = tied_polynomial(rng, kind, exponent)
            try:
                roots = shown_roots(poly)
            except Undecided:
                print(kind, k, "left out", file=sys.stderr)
                continue
            lines.append("\t".join([f"{kind}_{k + 1}", "poly", json.dumps(integer_coefficients(poly)),
                                    json.dumps([[re, im] for re, im in roots])]))
    for kind in ["rotation_real", "rotation_imaginary", "rotation_both", "companion", "block"]:
        for k in range(10):
            A = tied_matrix(rng, kind)
            try:
                roots = shown_roots(char_poly(A))
            except Undecided:
                print(kind, k, "left out", file=sys.stderr)
                continue
            lines.append("\t".join([f"{kind}_{k + 1}", "matrix", json.dumps({"A": A}),
                                    json.dumps([[re, im] for re, im in roots])]))
    # Plants of doubles whose poles have a real part on a tie: den [1, 2.00048828125, 5] and
    # [1, 2^-17, 1], and the state matrix of the second.
    for name, coefficients in [("damped_pair_1", [1, 2.00048828125, 5]), ("damped_pair_2", [1, 2.0**-17, 1])]:
        poly = sum(sympy.Rational(Fraction(c)) * s ** (len(coefficients) - 1 - k) for k, c in enumerate(coefficients))
        lines.append("\t".join([name, "poly", json.dumps(integer_coefficients(poly)),
                                json.dumps([[re, im] for re, im in shown_roots(poly)])]))
    A = [[0.0, 1.0], [-1.0, -(2.0**-17)]]
    lines.append("\t".join(["damped_pair_matrix", "matrix", json.dumps({"A": A}),
                            json.dumps([[re, im] for re, im in shown_roots(char_poly(A))])]))
    GOLDEN.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
