#!/usr/bin/python3
"""Golden file for the runtime's arbitrary-precision floats (kind mpf), tests/golden/mpf.txt.

Regenerate with a CPython 3.11 that has mpmath installed:

    python3 tests/oracles/mpf_golden.py

CI never runs this script: tests/runtime/mpf_golden_test.cpp only reads the committed file.
The output is deterministic.

The oracle
----------
The runtime computes on MPFR. The expected values here come from elsewhere: exact rational
arithmetic (fractions.Fraction) rounded to the stated number of bits by the function
round_bits below, and, for the one operation with no exact form (a power with a non-integral
or huge exponent), mpmath evaluated at 1200 and 2400 bits and rounded by round_bits; the
generator stops when the two evaluations round differently or lie too near a rounding
boundary. The special values (NaN, the infinities, signed zeros) follow IEEE 754 as written
out in the model below. The float folding (53-bit rounding, then the subnormal rounding) is
modelled with Python's correctly rounded float(Fraction); CPython's own float product checks
the model where no double rounding can occur.

The rules modelled: the working precision is 117 bits at the standard precision (53) and the
precision plus 64 above 53; other operands are read at max(64, precision) bits; a result folds
to a float while the precision is below 54 and is otherwise an mpf rounded to the precision.

File format
-----------
As golden_format.py describes, with one more operand form, an mpf written exactly:

    m:nan  m:inf  m:-inf  m:0  m:-0  m:-0x1fp-3   (an odd hexadecimal mantissa times 2**exponent)

Functions (operands):
    op     precision operator a b   a + - * / ** b at that precision; the result's repr, or for an
                                    mpf result "mpf:" and its exact value in the m: form
    neg    precision a              unary minus, as op
    abs    precision a              abs(), as op
    repr   a                        the repr at the standard precision
    ==  <  <=                       comparisons at the standard precision: True or False
    order  a b                      the three-way order: less, equal or greater
    int    a                        int() of the value
"""

import math
import random
from fractions import Fraction

import mpmath

from golden_format import enc as plain_enc, err, is_ok, ok, RawText, require_cpython_311, write

SEED = 20240917
NEGATIVE_POWER = "a complex power (mpc) of a negative mpf"


class M:
    """An mpf operand: a Fraction (finite, non-zero) or a float special (NaN, +-inf, +-0.0)."""

    def __init__(self, v):
        self.v = v


def enc(v):
    return "m:" + exact_text(v.v) if isinstance(v, M) else plain_enc(v)


def exact_text(x):
    if isinstance(x, float):
        if math.isnan(x):
            return "nan"
        if math.isinf(x):
            return "inf" if x > 0 else "-inf"
        return "-0" if math.copysign(1, x) < 0 else "0"
    sign = "-" if x < 0 else ""
    n, d = abs(x.numerator), x.denominator
    e = -(d.bit_length() - 1)
    assert d == 1 << -e, "not dyadic"
    while n % 2 == 0:
        n //= 2
        e += 1
    return "%s0x%xp%d" % (sign, n, e)


# ---------------------------------------------------------------------------------------------
# Rounding

def round_bits(x, p):
    """x (a non-zero Fraction) rounded to p significant bits, ties to even; exponent unbounded."""
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    scale = Fraction(2) ** (p - 1 - e)  # x * scale lies in [2**(p-1), 2**p)
    q, r = divmod(x.numerator * scale.numerator, x.denominator * scale.denominator)
    half = Fraction(r, x.denominator * scale.denominator)
    if half > Fraction(1, 2) or (half == Fraction(1, 2) and q % 2 == 1):
        q += 1
    return sign * Fraction(q) / scale


def to_float(x):
    """mpf_to_float: NaN, infinities, +0.0 for zeros, else 53 bits and then the double's rounding."""
    if isinstance(x, float):
        return 0.0 if x == 0 else x
    r = round_bits(x, 53)
    try:
        return float(r)
    except OverflowError:
        return math.inf if r > 0 else -math.inf


def fold(x, precision):
    """make_mpf_value: the float at precision below 54, else ("mpf", the value at precision)."""
    if precision < 54:
        return to_float(x)
    return ("mpf", x if isinstance(x, float) else round_bits(x, precision))


def work_round(x, w):
    return x if isinstance(x, float) else (0.0 if x == 0 else round_bits(x, w))


# ---------------------------------------------------------------------------------------------
# Conversion of operands

def to_mpf(v, precision):
    c = max(64, precision)
    t = type(v)
    if t is M:
        return v.v
    if t is bool or t is int:
        n = int(v)
        if -(1 << 63) <= n < (1 << 63):
            return Fraction(n) if n else 0.0
        return round_bits(Fraction(n), c)
    if t is float:
        return v if (v == 0 or not math.isfinite(v)) else Fraction(v)
    if t is Fraction:
        if v == 0:
            return 0.0
        num, den = v.numerator, v.denominator
        num = round_bits(Fraction(num), c)
        den = round_bits(Fraction(den), c)
        return round_bits(num / den, c)
    return None


# ---------------------------------------------------------------------------------------------
# IEEE special values and the exact operations

def is_special(x):
    return isinstance(x, float)


def sign_of(x):
    return math.copysign(1.0, x) if isinstance(x, float) else (1.0 if x > 0 else -1.0)


def add(a, b, w):
    if is_special(a) and is_special(b):
        return a + b
    if is_special(a):
        return work_round(b, w) if a == 0 else a
    if is_special(b):
        return work_round(a, w) if b == 0 else b
    s = a + b
    return 0.0 if s == 0 else round_bits(s, w)


def negate(x):
    return -x


def mul(a, b, w):
    if (is_special(a) and math.isnan(a)) or (is_special(b) and math.isnan(b)):
        return math.nan
    if is_special(a) or is_special(b):
        return float(sign_of(a) if not is_special(a) else a) * float(sign_of(b) if not is_special(b) else b)
    return round_bits(a * b, w)


class ZeroDivision(Exception):
    pass


class NegativePower(Exception):
    pass


def div(a, b, w):
    if b == 0:
        raise ZeroDivision
    if (is_special(a) and math.isnan(a)) or (is_special(b) and math.isnan(b)):
        return math.nan
    if is_special(a) or is_special(b):
        fa = a if is_special(a) else sign_of(a)
        fb = b if is_special(b) else sign_of(b)
        return fa / fb
    return round_bits(a / b, w)


def small_integer(b):
    """The exponent's value when integral and below 1e9 in magnitude."""
    if is_special(b):
        return 0 if b == 0 else None
    if b.denominator != 1 or abs(b) >= 10**9:
        return None
    return int(b)


def power_of_two(a):
    """k when a is exactly +-2**k, else None."""
    if is_special(a):
        return None
    n, d = abs(a.numerator), a.denominator
    if n & (n - 1) == 0 and d & (d - 1) == 0:
        return n.bit_length() - d.bit_length()
    return None


def exact_integer_power(a, n, w):
    """a ** n (n >= 0) correctly rounded to w bits."""
    if is_special(a):
        if math.isnan(a):
            return Fraction(1) if n == 0 else math.nan
        if n == 0:
            return Fraction(1)
        return a ** n if math.isinf(a) else math.copysign(0.0, a) ** n
    k = power_of_two(a)
    if k is not None:
        return (-1 if a < 0 and n % 2 else 1) * Fraction(2) ** (k * n)
    assert n * max(a.numerator.bit_length(), a.denominator.bit_length()) < 10**6, "exponent too big"
    return round_bits(a ** n, w)


def integer_power(a, n, w):
    if n < 0 and a == 0:
        raise ZeroDivision
    power = exact_integer_power(a, abs(n), w)
    return power if n >= 0 else div(Fraction(1), power, w)


def power_magnitude(a, b):
    """log2 of a ** b (a positive), as a float; infinite when b is beyond the double range."""
    log_a = math.log2(a.numerator) - math.log2(a.denominator)
    try:
        return float(b) * log_a
    except OverflowError:
        return math.inf * (1 if b > 0 else -1) * (1 if log_a > 0 else -1) if log_a else 0.0


def mpmath_power(a, b, w):
    """a ** b for a positive finite a (a Fraction) and a finite b, correctly rounded to w bits."""
    magnitude = power_magnitude(a, b)
    if abs(magnitude) > 2.0**62:  # beyond MPFR's widest exponent range: overflow or underflow
        return math.inf if magnitude > 0 else 0.0
    assert abs(magnitude) < 1e6, "power too large to model"
    results = []
    for bits in (1200, 2400):
        with mpmath.workprec(bits):
            value = mpmath.power(mpmath.mpf(a.numerator) / a.denominator, mpmath.mpf(b.numerator) / b.denominator)
            man, exp = value.man_exp
            exact = Fraction(int(man)) * Fraction(2) ** int(exp)
            slack = abs(exact) * Fraction(1, 1 << (bits - 20))
            lower, upper = round_bits(exact - slack, w), round_bits(exact + slack, w)
            assert lower == upper, "too near a rounding boundary: %r ** %r" % (a, b)
            results.append(lower)
    assert results[0] == results[1]
    return results[0]


def general_power(a, b, w):
    if is_special(a) and a == 0 and math.copysign(1, a) > 0:
        if is_special(b) and math.isnan(b):
            return 0.0
        if sign_of(b) < 0:
            raise ZeroDivision
        return 0.0
    if not (is_special(a) and math.isnan(a)) and sign_of(a) < 0:
        raise NegativePower
    if a == 1:
        return Fraction(1)
    if is_special(a) or is_special(b):  # IEEE pow: only the side of 1 and the signs matter
        fa = a if is_special(a) else (2.0 if a > 1 else 0.5)
        fb = b if is_special(b) else sign_of(b) * 1.5
        result = math.pow(fa, fb)
        assert math.isinf(result) or math.isnan(result) or result == 0
        return result
    return mpmath_power(a, b, w)


def power(a, b, w):
    n = small_integer(b)
    if n is not None:
        return integer_power(a, n, w)
    return general_power(a, b, w)


def working_precision(precision):
    return 117 if precision < 54 else precision + 64


def model_op(op, a, b, precision):
    if not (isinstance(a, M) or isinstance(b, M)):
        raise AssertionError
    x, y = to_mpf(a, precision), to_mpf(b, precision)
    if x is None or y is None:
        return err("Type", "unsupported operand type(s) for " + op)
    w = working_precision(precision)
    try:
        if op == "+":
            r = add(x, y, w)
        elif op == "-":
            r = add(x, negate(y), w)
        elif op == "*":
            r = mul(x, y, w)
        elif op == "/":
            r = div(x, y, w)
        else:
            r = power(x, y, w)
    except ZeroDivision:
        return err("ZeroDivision")
    except NegativePower:
        return err("Unsupported", NEGATIVE_POWER)
    return ok(fold(r, precision))


def result_text(outcome):
    if not is_ok(outcome):
        return outcome
    v = outcome[1]
    if isinstance(v, tuple):
        return ok("mpf:" + exact_text(v[1]))
    return ok(repr(v))


# ---------------------------------------------------------------------------------------------
# Comparisons (standard precision)

def mpf_cmp(a, b):
    x, y = to_mpf(a, 53), to_mpf(b, 53)
    if x is None or y is None:
        return None
    if (is_special(x) and math.isnan(x)) or (is_special(y) and math.isnan(y)):
        return None
    fx = x if is_special(x) and math.isinf(x) else None
    fy = y if is_special(y) and math.isinf(y) else None
    if fx is not None or fy is not None:
        u = fx if fx is not None else 0.0
        v = fy if fy is not None else 0.0
        return (u > v) - (u < v)
    ex = Fraction(0) if is_special(x) else x
    ey = Fraction(0) if is_special(y) else y
    return (ex > ey) - (ex < ey)


def double_of(v):
    return to_float(v.v) if isinstance(v, M) else float(v)


def model_compare(function, a, b):
    order = mpf_cmp(a, b)
    if function == "==":
        return ok(str(order == 0))
    if function == "<":
        return ok(str(order == -1))
    if function == "<=":
        small_kind = lambda v: isinstance(v, M) or type(v) in (bool, float) or (
            type(v) is int and -(1 << 63) <= v < (1 << 63))
        if small_kind(a) and small_kind(b):
            return ok(str(double_of(a) <= double_of(b)))
        return ok(str(order is not None and order <= 0)) if order is not None else err(
            "Unsupported", "nan or not a number")
    if order is None:
        return err("Unsupported", "nan or not a number")
    return ok(("less", "equal", "greater")[order + 1])


# ---------------------------------------------------------------------------------------------
# Pools and cases

def mpf_of_float(x):
    return M(x if (x == 0 or not math.isfinite(x)) else Fraction(x))


SPECIAL_MPFS = [M(math.nan), M(math.inf), M(-math.inf), M(0.0), M(-0.0)]
WIDE_MPFS = [
    M(round_bits(Fraction(1, 3), 100)),
    M(round_bits(Fraction(2, 3), 120)),
    M(Fraction(1, 1 << 1075) * (1 + Fraction(1, 1 << 59))),         # double rounding to zero
    M(Fraction(3, 1 << 1076) * (1 + Fraction(1, 1 << 60))),
    M(Fraction((1 << 54) - 1, 1 << 54) * Fraction(1 << 1023) * 2),  # just below 2**1024
    M(Fraction(1 << 3000) + 1),                                     # beyond the double range
    M(Fraction(-(1 << 70) - 1)),
    M(Fraction(1, 1 << 2000)),
]


def mpf_pool(rng):
    floats = [1.0, -1.0, 0.5, 2.0, -8.0, 3.0, 0.1, 1 / 3, 1e300, 1e-300, 5e-324, 2.0**-1022,
              1.7976931348623157e308, 123.456, -2.5]
    floats += [rng.uniform(-1e3, 1e3) for _ in range(4)]
    return SPECIAL_MPFS + WIDE_MPFS + [mpf_of_float(x) for x in floats]


OTHER_OPERANDS = [True, False, 0, 1, -3, 7, 2**63 - 1, -2**63, 2**64 + 1, 10**30 + 1, -(10**40) - 7,
                  0.0, -0.0, 1.5, -0.1, math.inf, math.nan, 1e-310, Fraction(1, 3), Fraction(-7, 2),
                  Fraction(10**40, 3), Fraction(1, 10**30 + 1), "ab", None, [1]]


def mpf_line(function, operands, outcome):
    fields = [function] + [str(v) if isinstance(v, RawText) else enc(v) for v in operands]
    fields += ["ok", outcome[1]] if is_ok(outcome) else ["err", outcome[1]] + (
        [outcome[2]] if outcome[2] is not None else [])
    return "\t".join(fields)


def power_cases():
    P = lambda x: M(Fraction(x))
    cases = [(P(-8), 0.5), (P(-8), 3), (P(-1), 10**9 - 1), (P(-1), -(10**9) + 1), (P(3), 1e20),
             (P(3), -1e20), (P(2), Fraction(1, 2)), (P(10), -2), (P(3), -3), (M(0.0), -2), (M(-0.0), -2),
             (M(0.0), 0.5), (M(0.0), -0.5), (M(0.0), math.inf), (M(0.0), -math.inf), (M(0.0), math.nan),
             (M(-0.0), 0.5), (M(-math.inf), 0.5), (M(-math.inf), 3), (M(math.inf), -0.5),
             (M(math.nan), 0), (M(math.nan), 0.5), (P(1), math.nan), (P(1), math.inf),
             (P(3), math.inf), (M(Fraction(1, 2)), math.inf), (P(7), 0), (P(-7), 0),
             (M(round_bits(Fraction(1, 3), 80)), 2.5), (M(Fraction(5, 4)), 1e6 + 0.5), (P(-1), 10**9 + 1),
             (M(Fraction(3, 2)), 1e20), (M(Fraction(123456789, 1 << 20)), -3.75),
             (1.5, M(round_bits(Fraction(1, 3), 70))), (2, M(Fraction(-7, 4))), (Fraction(1, 3), M(Fraction(5, 2)))]
    return cases


def cases(rng):
    lines = ["# Oracle: exact fractions and mpmath %s (see the script's header)" % mpmath.__version__]
    mpfs = mpf_pool(rng)
    for precision in (53, 100):
        for op in ("+", "-", "*", "/", "**"):
            for a in mpfs:
                for b in OTHER_OPERANDS:
                    for x, y in ((a, b), (b, a)):
                        if op != "**" or power_ok(x, y):
                            lines.append(mpf_line("op", [RawText(str(precision)), RawText(op), x, y],
                                                  result_text(model_op(op, x, y, precision))))
            for _ in range(40):
                a, b = rng.choice(mpfs), rng.choice(mpfs)
                if op == "**" and not power_ok(a, b):
                    continue
                lines.append(mpf_line("op", [RawText(str(precision)), RawText(op), a, b],
                                      result_text(model_op(op, a, b, precision))))
        for a, b in power_cases():
            lines.append(mpf_line("op", [RawText(str(precision)), RawText("**"), a, b],
                                  result_text(model_op("**", a, b, precision))))
        for a in mpfs:
            lines.append(mpf_line("neg", [RawText(str(precision)), a],
                                  result_text(ok(fold(negate(a.v), precision)))))
            lines.append(mpf_line("abs", [RawText(str(precision)), a],
                                  result_text(ok(fold(abs(a.v), precision)))))
    for a in mpfs:
        lines.append(mpf_line("repr", [a], ok("mpf('%r')" % to_float(a.v))))
        lines.append(mpf_line("int", [a], int_outcome(to_float(a.v))))
    comparands = [M(Fraction(1 << 64)), M(Fraction((1 << 64) + (1 << 11))), M(round_bits(Fraction(1, 3), 64)),
                  M(math.nan), M(math.inf), M(-math.inf), M(0.0)]
    others = [2**64, 2**64 + 1, 2**64 + 2**11, 1, 0, True, 1.0, math.inf, -math.inf, math.nan,
              Fraction(1, 3), Fraction(2**64 + 1), "a", None]
    for function in ("==", "<", "<=", "order"):
        for a in comparands:
            for b in others + comparands:
                lines.append(mpf_line(function, [a, b], model_compare(function, a, b)))
                if not isinstance(b, M):
                    lines.append(mpf_line(function, [b, a], model_compare(function, b, a)))
    check_products_against_cpython(rng)
    return lines


def int_outcome(x):
    if math.isnan(x):
        return err("Value")
    if math.isinf(x):
        return err("Overflow")
    return ok(str(int(x)))


def power_ok(a, b):
    """Pairs whose power the model can write out exactly (the file's choice of cases, not a rule)."""
    x, y = to_mpf(a, 100), to_mpf(b, 100)
    if x is None or y is None or is_special(x) or is_special(y):
        return True
    n = small_integer(y)
    size = max(abs(x.numerator).bit_length(), x.denominator.bit_length())
    if n is not None:
        k = power_of_two(x)
        return abs(k * n) < 10**6 if k is not None else abs(n) * size < 10**6
    if x <= 0 or x == 1:
        return True
    magnitude = abs(power_magnitude(x, y))
    return magnitude < 1e5 or magnitude > 1e19


def check_products_against_cpython(rng):
    """The model's fold of an exact product equals CPython's float product outside the subnormal
    range (one rounding from a product exact in 117 bits)."""
    for _ in range(2000):
        x, y = rng.uniform(-1e10, 1e10), rng.uniform(-1e10, 1e10)
        assert model_op("*", M(Fraction(x)), y, 53)[1] == x * y


def main():
    require_cpython_311()
    write("mpf.txt", cases(random.Random(SEED)), "mpf_golden.py")


if __name__ == "__main__":
    main()
