"""The roots a page shows of a polynomial, and the stability verdicts it reads from them.

The polynomial is the exact one of the numbers given (doubles or Fractions, highest power first).
sympy splits it into irreducible factors over the rationals (a root of multiplicity k is one
simple root counted k times) and mpmath finds each factor's roots at 60 digits relative to each
root (the factor scaled by a power of two, with as many more digits as its coefficients' spread
takes); a linear factor's root and the real part of a quadratic factor's pair are exact
fractions. From the true roots z:

 1. m = |z| rounded once to 12 significant digits (half to even); L = the largest m.
 2. A root with m <= 1e-12 min(1, L) is shown 0.0, its modulus 0.
 3. Otherwise its real part is shown 0.0 where |Re z| <= 1e-12 |z|, else rounded once to 12
    digits; its imaginary part likewise (shown 0.0, the root is real).
 4. A pair whose shown |im| <= 1e-9 max(1, m) is shown as two real roots.

The eigenvalues of a state matrix are shown by step 3 alone. The verdicts read the shown real
parts and the true rounded modulus m, never a modulus formed from rounded parts. Every
comparison of a true value with its threshold, and every 12-digit rounding, must lie more than
1e-40 (relative) from the threshold or the tie, unless the value lies exactly on it: otherwise
the script stops, as 60 digits could not decide it.
"""

import math
from dataclasses import dataclass
from fractions import Fraction

import mpmath
import sympy
from mpmath import mp, mpf

from shown_twelve import shown

mp.dps = 60
MARGIN = mpf("1e-40")
AXIS_BAND = 1e-9  # a pole within 1e-9 max(1, m) of the imaginary axis lies on it
REPEAT_BAND = 1e-7  # two axis poles within 1e-7 max(1, m) of each other are one repeated pole
ZERO_PART = mpf("1e-12")  # a part at most 1e-12 of its root's modulus is shown 0.0
S = sympy.Symbol("s")


@dataclass(frozen=True, order=True)
class Root:
    """A root as shown: its real and imaginary parts and its true modulus, rounded."""

    re: float
    im: float
    m: float

    def as_json(self):
        return self.re if self.im == 0.0 else {"re": self.re, "im": self.im}


def rational(x):
    q = Fraction(x)
    return sympy.Rational(q.numerator, q.denominator)


def exact_poly(coefficients):
    """The numbers (doubles or Fractions), highest power first, as the exact sympy polynomial."""
    return sympy.Poly([rational(c) for c in coefficients], S)


def as_fractions(poly):
    return [Fraction(int(sympy.Rational(c).p), int(sympy.Rational(c).q)) for c in poly.all_coeffs()]


def decided_shown(x):
    """x (an mpf or a Fraction) rounded once to 12 digits, where 60 digits decide the rounding."""
    if isinstance(x, Fraction) or x == 0:
        return shown(x)
    below, above = shown(x * (1 - MARGIN)), shown(x * (1 + MARGIN))
    assert below == above, f"{x} lies on a 12-digit tie"
    return below


def at_most(value, bound):
    """value <= bound for a true value beside a threshold, where 60 digits decide it."""
    if isinstance(value, Fraction):
        value = mpf(value.numerator) / value.denominator
    assert value == bound or abs(value - bound) > MARGIN * (abs(value) + abs(bound)), (value, bound)
    return value <= bound


@dataclass(frozen=True)
class TrueRoot:
    """A root of the exact polynomial: its 60-digit value and, where known, its exact real part."""

    z: mpmath.mpc
    exact_re: Fraction = None

    def real(self):
        return self.exact_re if self.exact_re is not None else mpmath.re(self.z)


def log2(x):
    """log2 |x| of a nonzero Fraction, however far beyond the doubles."""
    return math.log2(abs(x.numerator)) - math.log2(x.denominator)


def scaled_roots(q):
    """The roots of the polynomial of the Fractions q at 60 digits relative to each root: found
    for p(2^k t), whose coefficients the power of two brings near one another, with the digits
    that the remaining spread of its coefficients takes."""
    n = len(q) - 1
    k = round(sum(log2(q[i] / q[0]) / i for i in range(1, n + 1) if q[i]) / n)
    scaled = [q[i] * Fraction(2) ** (k * (n - i)) for i in range(n + 1)]
    sizes = [log2(c) for c in scaled if c]
    wanted = mp.dps
    digits = wanted + int((max(sizes) - min(sizes)) * math.log10(2)) + 10
    while True:
        with mp.workdps(digits):
            coefficients = [mpf(c.numerator) / c.denominator for c in scaled]
            try:
                roots, error = mpmath.polyroots(coefficients, maxsteps=4000, extraprec=4 * digits, error=True)
            except mpmath.libmp.NoConvergence:
                # A tight cluster of roots converges only with digits to spare beyond its spread.
                assert digits < 4000, q
                digits *= 2
                continue
            assert error < mpf(10) ** (wanted - digits + 5) * max(abs(z) for z in roots), (q, error)
            return [mpmath.mpc(z) * mpf(2) ** k for z in roots]


def factor_roots(f):
    """The roots of one irreducible factor f of degree 1 or more."""
    q = as_fractions(f)
    if len(q) == 2:
        r = -q[1] / q[0]
        return [TrueRoot(mpmath.mpc(mpf(r.numerator) / r.denominator), r)]
    roots = scaled_roots(q)
    if len(q) == 3 and q[1] ** 2 < 4 * q[0] * q[2]:
        return [TrueRoot(z, -q[1] / (2 * q[0])) for z in roots]
    return [TrueRoot(z) for z in roots]


def true_roots(coefficients):
    """Every root of the exact polynomial of the numbers, with its multiplicity."""
    _, factors = exact_poly(coefficients).factor_list()
    found = []
    for f, multiplicity in factors:
        if f.degree() >= 1:
            found += factor_roots(f) * multiplicity
    return found


def shown_part(value, modulus):
    """A real or imaginary part as shown: 0.0 where at most 1e-12 of the root's modulus (step 3)."""
    if at_most(abs(value), ZERO_PART * modulus):
        return 0.0
    return decided_shown(value)


def shown_eigenvalue(r):
    modulus = abs(r.z)
    return Root(shown_part(r.real(), modulus), shown_part(mpmath.im(r.z), modulus), decided_shown(modulus))


def tidied(coefficients):
    """The shown roots of the polynomial (steps 1 to 4), ascending by (re, im)."""
    roots = true_roots(coefficients)
    moduli = [decided_shown(abs(r.z)) for r in roots]
    largest = max(moduli, default=0.0)
    out = []
    for r, m in zip(roots, moduli):
        if m <= 1e-12 * min(1.0, largest):
            out.append(Root(0.0, 0.0, 0.0))
            continue
        root = shown_eigenvalue(r)
        if abs(root.im) <= AXIS_BAND * max(1.0, m):
            root = Root(root.re, 0.0, m)
        out.append(root)
    return sorted(out)


def eigenvalues(coefficients):
    """The shown eigenvalues of a matrix whose characteristic polynomial this is (step 3 alone)."""
    return sorted(shown_eigenvalue(r) for r in true_roots(coefficients))


def largest_real_part(roots):
    return max(r.re for r in roots)


def on_axis(r):
    return abs(r.re) <= AXIS_BAND * max(1.0, r.m)


def pole_class(poles):
    """'asymptotically stable', 'marginally stable' or 'unstable', from the shown poles."""
    axis = [p for p in poles if on_axis(p)]
    if any(p.re > 0 and not on_axis(p) for p in poles):
        return "unstable"
    if not axis:
        return "asymptotically stable"
    for i, a in enumerate(axis):
        for b in axis[i + 1:]:
            if abs(complex(a.re, a.im) - complex(b.re, b.im)) <= REPEAT_BAND * max(1.0, a.m):
                return "unstable"
    return "marginally stable"


def largest_modulus(roots):
    return max(r.m for r in roots)


def char_poly(A):
    """det(sI - A) of the exact entries (doubles or Fractions), highest power first."""
    exact = sympy.Matrix([[rational(x) for x in row] for row in A])
    return as_fractions(exact.charpoly(S))


def reads_stable(A, discrete):
    """Whether every eigenvalue of A reads as stable, as the eigenvalue page shows them (step 3
    alone, no eigenvalue made 0 beside larger ones): the largest shown real part below 0, or
    (discrete) the largest rounded modulus below 1."""
    roots = eigenvalues(char_poly(A))
    return largest_modulus(roots) < 1 if discrete else largest_real_part(roots) < 0
