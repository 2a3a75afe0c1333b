"""The number an answer shows for an exact value: its 12 significant digits, half to even."""

from decimal import ROUND_HALF_EVEN, Decimal

import mpmath
from mpmath import mpf


def shown(x):
    """x rounded to 12 significant digits, half to even, as the double those digits read as."""
    d = Decimal(mpmath.nstr(mpf(x), 50, min_fixed=1, max_fixed=0))
    if d == 0:
        return 0.0
    return float(d.quantize(Decimal(1).scaleb(d.adjusted() - 11), rounding=ROUND_HALF_EVEN)) + 0.0
