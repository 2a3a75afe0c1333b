"""The number an answer shows for an exact value: its 12 significant digits, half to even."""

from decimal import ROUND_HALF_EVEN, Decimal
from fractions import Fraction

import mpmath
from mpmath import mpf


def shown(x):
    """x rounded to 12 significant digits, half to even, as the double those digits read as; a
    Fraction is rounded on its exact value."""
    if isinstance(x, Fraction):
        return shown_fraction(x)
    d = Decimal(mpmath.nstr(mpf(x), 50, min_fixed=1, max_fixed=0))
    if d == 0:
        return 0.0
    return float(d.quantize(Decimal(1).scaleb(d.adjusted() - 11), rounding=ROUND_HALF_EVEN)) + 0.0


def shown_fraction(q):
    if q == 0:
        return 0.0
    exponent = len(str(abs(q.numerator))) - len(str(q.denominator))
    while Fraction(10) ** exponent > abs(q):
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= abs(q):
        exponent += 1
    unit = Fraction(10) ** (exponent - 11)
    return float(round(q / unit) * unit) + 0.0
