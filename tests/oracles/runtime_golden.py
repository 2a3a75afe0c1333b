#!/usr/bin/python3
"""Golden files for the value runtime's texts and arithmetic, written by CPython 3.11.

Regenerate with Debian's CPython 3.11 (the interpreter named here, not whatever python3 is first
on the PATH):

    /usr/bin/python3 tests/oracles/runtime_golden.py

The files land in tests/golden/ and are committed. CI never runs Python: tests/runtime/
golden_test.cpp only reads the files and compares the runtime's answers with them. The output is
deterministic (fixed seed), so regenerating without changing this script changes nothing.

How the expected outcomes are made
----------------------------------
Every number and text comes from CPython. The runtime deliberately decides differently from
CPython in a few places (its own limits, a few dispatch rules); those are listed in
KNOWN_DIFFERENCES. To apply them, each operator case is evaluated by a small model of the
runtime's dispatch whose primitives are CPython's own operations, and every case on which no
known difference fired is checked against CPython evaluating the expression directly: a
divergence that the table does not explain stops the generator. A case on which a difference
fired carries the runtime's outcome. Messages are written only where the runtime's text is
CPython's (the 4300-digit message) or is the runtime's own refusal (Unsupported); for every
other failure only the kind is compared.

File format
-----------
As golden_format.py describes. The functions (operand count): repr (1), float_repr (1),
int_to_decimal (1), format_g (2: a float and the number of significant digits in decimal, as plain
text), and the operators + - * / ** // % (2). For an operator, <text> is the repr of the result,
which also tells the result's kind apart (8, 8.0, Fraction(8, 1), True).
"""

import ctypes
import ctypes.util
import math
import operator
import random
from fractions import Fraction

from golden_format import (I64_MAX, I64_MIN, LIMIT_MESSAGE, MAX_FLOAT, MIN_NORMAL, MIN_SUBNORMAL,
                           SHARED_DIFFERENCES, KnownDifferences, OrderedSet, RawText, decimal, enc, err,
                           is_ok, line, ok, outcome_of, random_floats, random_int, require_cpython_311,
                           same_outcome, special_floats, value_to_float, write)

SEED = 20240611

INT_DIGIT_LIMIT = 4300
BEYOND_64_BITS = "an integer beyond 64 bits"
EXACT_POWER_LIMIT = "an exact power beyond 100000"
RESULT_BIT_LIMIT = 1 << 22

# Where the runtime deliberately differs from CPython; the generator writes the runtime's outcome.
KNOWN_DIFFERENCES = {
    **SHARED_DIFFERENCES,
    "int_repr_beyond_limit":
        "repr of an int of more than 4300 digits is '<int of N bits>'; CPython raises ValueError",
    "fraction_repr_without_digit_limit":
        "repr of a Fraction writes all digits; CPython raises ValueError beyond 4300 digits",
    "complex_needs_float_operand":
        "an int beyond the double range with a complex has no rule (Type); CPython raises Overflow",
    "divisor_checked_first":
        "x / 0.0 is ZeroDivision before the dividend is converted; CPython's conversion overflows first",
    "exact_power_size_limit":
        "integer powers above 2**22 result bits or with exponents from 2**32 are Unsupported",
    "integral_fraction_exponent_beyond_64_bits":
        "** with a whole Fraction exponent beyond 64 bits is Unsupported; CPython computes or overflows",
    "fraction_power_limit":
        "a Fraction to a power beyond 100000 in magnitude is Unsupported; CPython computes it",
    "fraction_big_exponent_is_float_power":
        "a Fraction raised to an int beyond 64 bits is a float power; CPython computes it exactly",
    "complex_power_overflow_rule":
        "complex ** is Overflow when a part is inf or nan from finite operands; CPython: a part is inf",
    "complex_power_nan_phase":
        "complex ** whose phase is inf or nan gives nan parts (or Overflow); CPython: ZeroDivisionError",
    "complex_floor_division":
        "// and % with a complex are Type errors at once; CPython first converts a Fraction (Overflow)",
    "bool_repeat_count":
        "a str or list times a bool is a Type error; CPython repeats",
    "big_repeat_count":
        "a str or list times an int beyond 64 bits is a Type error; CPython raises OverflowError",
    "tuple_repeat":
        "a tuple times an int is a Type error; CPython repeats the tuple",
    "sequence_difference_is_set":
        "list or set minus list or set is the set of left members not in the right; CPython: Type",
    "no_str_formatting":
        "str % anything is a Type error (no printf-style formatting); CPython formats",
}
# Differences whose CPython evaluation would be huge or endless: CPython is not asked.
NOT_ASKED = {"exact_power_size_limit", "integral_fraction_exponent_beyond_64_bits",
             "fraction_power_limit", "fraction_big_exponent_is_float_power"}
DIFFERENCES = KnownDifferences(KNOWN_DIFFERENCES, NOT_ASKED)


# ---------------------------------------------------------------------------------------------
# The C library's double functions, called as the runtime calls them in its float and complex
# powers (Python's math module wraps them with checks of its own).

_libm = ctypes.CDLL(ctypes.util.find_library("m"))
for _name in ("pow", "hypot", "atan2", "exp", "log", "cos", "sin"):
    _fn = getattr(_libm, _name)
    _fn.restype = ctypes.c_double
    _fn.argtypes = [ctypes.c_double] * (2 if _name in ("pow", "hypot", "atan2") else 1)


def fdiv(x, y):
    """IEEE division (Python's raises on a zero divisor)."""
    if y != 0 or math.isnan(y):
        return x / y
    if x == 0 or math.isnan(x):
        return math.nan
    return math.copysign(math.inf, x) * math.copysign(1.0, y)


# ---------------------------------------------------------------------------------------------
# Notes

def note(tag):
    DIFFERENCES.note(tag)


def type_error():
    return err("Type")


def unsupported(message):
    return err("Unsupported", message)


# ---------------------------------------------------------------------------------------------
# Kinds

def is_bool(v): return type(v) is bool
def is_int_kind(v): return type(v) in (bool, int)
def is_small(v): return type(v) is bool or (type(v) is int and I64_MIN <= v <= I64_MAX)
def is_big(v): return type(v) is int and not is_small(v)
def is_float(v): return type(v) is float
def is_complex(v): return type(v) is complex
def is_frac(v): return type(v) is Fraction
def is_real(v): return type(v) in (bool, int, float)
def is_rational(v): return type(v) in (bool, int, Fraction)
def fits_64(n): return I64_MIN <= n <= I64_MAX


def to_float(v):
    return outcome_of(lambda: value_to_float(v, note))


def to_complex(v):
    if is_complex(v):
        return (v.real, v.imag)
    if type(v) in (bool, int, float, Fraction):
        f = to_float(v)
        return (f[1], 0.0) if is_ok(f) else None
    return None


def complex_pair(a, b):
    """Both operands as complex pairs when one is complex and both convert, else None."""
    if not (is_complex(a) or is_complex(b)):
        return None
    ca, cb = to_complex(a), to_complex(b)
    if ca is None or cb is None:
        if all(type(v) in (int, complex) for v in (a, b)):
            note("complex_needs_float_operand")
        return None
    return ca, cb


def frac_with_float(a, b):
    return (is_frac(a) and is_float(b)) or (is_float(a) and is_frac(b))


def frac_with_rational(a, b):
    return (is_frac(a) or is_frac(b)) and is_rational(a) and is_rational(b)


def both_floats(a, b):
    """Both operands converted to doubles, left first; the first failure is returned."""
    fa = to_float(a)
    if not is_ok(fa):
        return fa
    fb = to_float(b)
    if not is_ok(fb):
        return fb
    return ok((fa[1], fb[1]))


# ---------------------------------------------------------------------------------------------
# A model of the runtime's operators. Numbers come from CPython's own operations.

def model_add(a, b):
    if is_int_kind(a) and is_int_kind(b):
        return ok(a + b)
    pair = complex_pair(a, b)
    if pair:
        (ar, ai), (br, bi) = pair
        return ok(complex(ar + br, ai + bi))
    if frac_with_rational(a, b):
        return ok(Fraction(a) + Fraction(b))
    if frac_with_float(a, b):
        return model_add(to_float(a)[1], to_float(b)[1])
    if is_real(a) and is_real(b):
        floats = both_floats(a, b)
        return ok(floats[1][0] + floats[1][1]) if is_ok(floats) else floats
    if type(a) is type(b) and type(a) in (str, list, tuple):
        return ok(a + b)
    return type_error()


def model_sub(a, b):
    if type(a) is dict and type(b) is dict:
        return type_error()
    if type(a) in (list, OrderedSet) and type(b) in (list, OrderedSet):
        note("sequence_difference_is_set")
        left = OrderedSet()
        for item in a:
            if not any(item == other for other in b) and not any(item == kept for kept in left):
                left.append(item)
        return ok(left)
    if is_int_kind(a) and is_int_kind(b):
        return ok(a - b)
    pair = complex_pair(a, b)
    if pair:
        (ar, ai), (br, bi) = pair
        return ok(complex(ar - br, ai - bi))
    if frac_with_rational(a, b):
        return ok(Fraction(a) - Fraction(b))
    if frac_with_float(a, b):
        return model_sub(to_float(a)[1], to_float(b)[1])
    if is_real(a) and is_real(b):
        floats = both_floats(a, b)
        return ok(floats[1][0] - floats[1][1]) if is_ok(floats) else floats
    return type_error()


def repeat_count(a, b):
    """The (sequence, count) of a sequence times an int, noting the counts CPython also takes."""
    for seq, count in ((a, b), (b, a)):
        if type(seq) in (str, list, tuple) and is_int_kind(count):
            if type(seq) is tuple:
                note("tuple_repeat")
            elif is_bool(count):
                note("bool_repeat_count")
            elif is_big(count):
                note("big_repeat_count")
            else:
                return seq, count
    return None


def model_mul(a, b):
    if is_int_kind(a) and is_int_kind(b):
        product = a * b
        if abs(product).bit_length() > RESULT_BIT_LIMIT:
            return unsupported(BEYOND_64_BITS)
        return ok(product)
    pair = complex_pair(a, b)
    if pair:
        (ar, ai), (br, bi) = pair
        return ok(complex(ar * br - ai * bi, ai * br + ar * bi))
    if frac_with_rational(a, b):
        return ok(Fraction(a) * Fraction(b))
    if frac_with_float(a, b):
        return model_mul(to_float(a)[1], to_float(b)[1])
    repeat = repeat_count(a, b)
    if repeat:
        seq, count = repeat
        return ok(seq * count)
    if is_real(a) and is_real(b):
        floats = both_floats(a, b)
        return ok(floats[1][0] * floats[1][1]) if is_ok(floats) else floats
    return type_error()


def complex_quotient(x, y):
    """The scaled complex division shared by / and by complex powers of negative exponents."""
    (ar, ai), (c, d) = x, y
    if abs(c) >= abs(d):
        if c == 0:
            return err("ZeroDivision")
        r = d / c
        den = c + d * r
        return ok(complex(fdiv(ar + ai * r, den), fdiv(ai - ar * r, den)))
    if abs(d) >= abs(c):
        r = c / d
        den = c * r + d
        return ok(complex(fdiv(ar * r + ai, den), fdiv(ai * r - ar, den)))
    return ok(complex(math.nan, math.nan))


def model_truediv(a, b):
    pair = complex_pair(a, b)
    if pair:
        return complex_quotient(*pair)
    if frac_with_rational(a, b):
        if b == 0:
            return err("ZeroDivision")
        return ok(Fraction(a) / Fraction(b))
    if frac_with_float(a, b):
        return model_truediv(to_float(a)[1], to_float(b)[1])
    if (is_big(a) or is_big(b)) and is_int_kind(a) and is_int_kind(b):
        if b == 0:
            return err("ZeroDivision")
        try:
            return ok(a / b)
        except OverflowError:
            return err("Overflow")
    if is_real(a) and is_real(b):
        fb = to_float(b)
        if not is_ok(fb):
            return fb
        if fb[1] == 0:
            if not is_ok(to_float(a)):
                note("divisor_checked_first")
            return err("ZeroDivision")
        if is_int_kind(a) and is_int_kind(b):
            return ok(a / b)  # rounded once, as CPython does, not after rounding each operand
        fa = to_float(a)
        return ok(fa[1] / fb[1]) if is_ok(fa) else fa
    return type_error()


# --- power ---

def reciprocal(r):
    """1/r: (1+0j) divided by r with the quotient's own formula (Smith's method, as CPython)."""
    re, im = r
    if abs(re) >= abs(im):
        if re == 0:
            return err("ZeroDivision")
        ratio = im / re
        den = re + im * ratio
        return ok(complex(fdiv(1.0 + 0.0 * ratio, den), fdiv(0.0 - 1.0 * ratio, den)))
    if abs(im) >= abs(re):
        ratio = re / im
        den = re * ratio + im
        return ok(complex(fdiv(1.0 * ratio + 0.0, den), fdiv(0.0 * ratio - 1.0, den)))
    return ok(complex(math.nan, math.nan))


def complex_pow_model(a, b, c, d):
    """The runtime's complex power step by step, before its overflow test; every case is also
    checked against CPython's complex power."""
    if d == 0 and abs(c) <= 100 and c == int(c):
        n = int(c)
        if n == 0:
            return ok(complex(1.0, 0.0))
        r, p, mask = (1.0, 0.0), (a, b), 1
        while mask <= abs(n):
            if abs(n) & mask:
                r = (r[0] * p[0] - r[1] * p[1], r[0] * p[1] + r[1] * p[0])
            p = (p[0] * p[0] - p[1] * p[1], p[0] * p[1] + p[1] * p[0])
            mask <<= 1
        if n > 0:
            return ok(complex(*r))
        return reciprocal(r)
    if c == 0 and d == 0:
        return ok(complex(1.0, 0.0))
    if a == 0 and b == 0:
        return err("ZeroDivision") if d != 0 or c < 0 else ok(complex(0.0, 0.0))
    m = _libm.hypot(a, b)
    length = _libm.pow(m, c)
    angle = _libm.atan2(b, a)
    phase = angle * c
    if d != 0:
        length = fdiv(length, _libm.exp(angle * d))
        phase = phase + d * _libm.log(m)
    return ok(complex(length * _libm.cos(phase), length * _libm.sin(phase)))


def model_complex_pow(a, b, c, d):
    model = complex_pow_model(a, b, c, d)
    finite = all(math.isfinite(v) for v in (a, b, c, d))
    if is_ok(model) and finite and not all(math.isfinite(v) for v in (model[1].real, model[1].imag)):
        model = err("Overflow")
    try:
        cpython = ok(complex(a, b) ** complex(c, d))
    except ZeroDivisionError:
        cpython = err("ZeroDivision")
    except OverflowError:
        cpython = err("Overflow")
    if not same_outcome(model, cpython):
        # The step-by-step model must agree with CPython except on its overflow rule and where
        # CPython turns the C library's domain error of cos or sin (an infinite phase) into
        # ZeroDivisionError.
        if cpython == err("ZeroDivision"):
            note("complex_power_nan_phase")
        else:
            assert err("Overflow") in (model, cpython), ("complex power model", a, b, c, d, model, cpython)
            note("complex_power_overflow_rule")
    return model


def model_float_pow(x, y):
    if y == 0:
        return ok(1.0)
    if math.isnan(x):
        return ok(math.nan)
    if math.isnan(y):
        return ok(1.0 if x == 1.0 else math.nan)
    if math.isfinite(y) and y < 0 and x == 0:
        return err("ZeroDivision")
    # An infinite base takes pow's IEEE result (as CPython does): the complex power of (-inf)
    # would give an infinite real part where the true limit has none.
    if math.isfinite(y) and math.isfinite(x) and x < 0 and y != int(y):
        return model_complex_pow(x, 0.0, y, 0.0)
    r = _libm.pow(x, y)
    if math.isfinite(x) and math.isfinite(y) and math.isinf(r):
        return err("Overflow")
    return ok(r)


def model_float_power(a, b):
    floats = both_floats(a, b)
    return model_float_pow(*floats[1]) if is_ok(floats) else floats


def bigint_pow(base, n):
    if (abs(base).bit_length() - 1) * n > RESULT_BIT_LIMIT:
        note("exact_power_size_limit")
        return unsupported(BEYOND_64_BITS)
    return ok(base ** n)


def fraction_pow(q, n):
    if abs(n) > 100000:
        note("fraction_power_limit")
        return unsupported(EXACT_POWER_LIMIT)
    if n < 0 and q == 0:
        return err("ZeroDivision")
    return ok(Fraction(q) ** n)


def model_pow(a, b):
    pair = complex_pair(a, b)
    if pair:
        return model_complex_pow(*pair[0], *pair[1])
    if is_frac(a) or is_frac(b):
        n = None
        if is_small(b):
            n = int(b)
        elif is_frac(b) and b.denominator == 1:
            if not fits_64(b.numerator):
                note("integral_fraction_exponent_beyond_64_bits")
                return unsupported(BEYOND_64_BITS)
            n = b.numerator
        if n is None:
            if is_frac(a) and is_big(b):
                note("fraction_big_exponent_is_float_power")
            if type(a) in (bool, int, float, Fraction):
                return model_float_power(a, b)
            return type_error()
        if is_int_kind(a):
            return model_pow(a, n) if n >= 0 else fraction_pow(Fraction(a), n)
        if is_float(a):
            return model_float_power(a, b)
        if is_frac(a):
            return fraction_pow(a, n)
        return type_error()
    if is_small(a) and is_small(b):
        e, n = int(a), int(b)
        if n < 0:
            return err("ZeroDivision") if e == 0 else model_float_pow(float(e), float(n))
        if e in (-1, 0, 1):
            return ok(e ** n)
        if n >= 1 << 32:
            note("exact_power_size_limit")
            return unsupported(BEYOND_64_BITS)
        return bigint_pow(e, n)
    if is_int_kind(a) and is_int_kind(b):
        e, n = int(a), int(b)
        if n < 0:
            return model_float_power(a, b)
        if e in (0, 1):
            return ok(e)
        if e == -1:
            return ok(-1 if n % 2 else 1)
        if not fits_64(n):
            note("exact_power_size_limit")
            return unsupported(BEYOND_64_BITS)
        return bigint_pow(e, n)
    if is_real(a) and is_real(b):
        return model_float_power(a, b)
    return type_error()


# --- floor division and remainder ---

def model_divmod(a, b, want_quotient):
    pick = (lambda q, r: q) if want_quotient else (lambda q, r: r)
    if is_int_kind(a) and is_int_kind(b):
        if b == 0:
            return err("ZeroDivision")
        return ok(pick(*divmod(int(a), int(b))))
    if frac_with_rational(a, b):
        if b == 0:
            return err("ZeroDivision")
        x, y = Fraction(a), Fraction(b)
        quotient = math.floor(x / y)
        return ok(quotient if want_quotient else x - y * quotient)
    if frac_with_float(a, b):
        return model_divmod(to_float(a)[1], to_float(b)[1], want_quotient)
    if is_real(a) and is_real(b):
        floats = both_floats(a, b)
        if not is_ok(floats):
            return floats
        x, y = floats[1]
        if y == 0:
            return err("ZeroDivision")
        return ok(pick(x // y, x % y))
    if type(a) is str:
        note("no_str_formatting")
    if is_complex(a) or is_complex(b):
        note("complex_floor_division")
    return type_error()


MODEL_OPS = {
    "+": model_add,
    "-": model_sub,
    "*": model_mul,
    "/": model_truediv,
    "**": model_pow,
    "//": lambda a, b: model_divmod(a, b, True),
    "%": lambda a, b: model_divmod(a, b, False),
}
PY_OPS = {"+": operator.add, "-": operator.sub, "*": operator.mul, "/": operator.truediv,
          "**": operator.pow, "//": operator.floordiv, "%": operator.mod}


def to_python(v):
    if type(v) is OrderedSet:
        return set(to_python(x) for x in v)
    if type(v) is list:
        return [to_python(x) for x in v]
    return v


def cpython_outcome(op, a, b):
    try:
        return ok(PY_OPS[op](to_python(a), to_python(b)))
    except ZeroDivisionError:
        return err("ZeroDivision")
    except OverflowError:
        return err("Overflow")
    except TypeError:
        return err("Type")
    except ValueError:
        return err("Value")


def operator_outcome(op, a, b):
    return DIFFERENCES.settle(lambda: MODEL_OPS[op](a, b), lambda: cpython_outcome(op, a, b),
                              lambda: f"{enc(a)} {op} {enc(b)}")


# ---------------------------------------------------------------------------------------------
# Texts

def int_to_decimal(v):
    """The runtime's int_to_decimal: CPython's str() with its 4300-digit limit."""
    try:
        return ok(str(v))
    except ValueError as e:
        assert str(e) == LIMIT_MESSAGE
        return err("Value", LIMIT_MESSAGE)


def runtime_repr(v):
    """The runtime's value_repr; equal to CPython's repr except where a known difference fires."""
    t = type(v)
    if t is int:
        text = int_to_decimal(v)
        if is_ok(text):
            return text[1]
        note("int_repr_beyond_limit")
        return "<int of %d bits>" % abs(v).bit_length()
    if t is Fraction:
        text = "Fraction(%s, %s)" % (decimal(v.numerator), decimal(v.denominator))
        if max(abs(v.numerator), v.denominator).bit_length() > 14000:
            note("fraction_repr_without_digit_limit")
        return text
    if t is list:
        return "[" + ", ".join(runtime_repr(x) for x in v) + "]"
    if t is tuple:
        if len(v) == 1:
            return "(" + runtime_repr(v[0]) + ",)"
        return "(" + ", ".join(runtime_repr(x) for x in v) + ")"
    if t is dict:
        return "{" + ", ".join(runtime_repr(k) + ": " + runtime_repr(x) for k, x in v.items()) + "}"
    if t is OrderedSet:
        if not v:
            return "set()"
        text = "{" + ", ".join(runtime_repr(x) for x in v) + "}"
        assert text == repr(set(v)), ("sets are chosen so that CPython's order is insertion order", v)
        return text
    return repr(v)


# ---------------------------------------------------------------------------------------------
# Case pools

# ---------------------------------------------------------------------------------------------
# Files

def repr_case(v):
    DIFFERENCES.begin()
    text = runtime_repr(v)
    DIFFERENCES.tally(DIFFERENCES.fired, DIFFERENCES.fired)  # a text-form difference always changes the text
    return line("repr", [v], ok(text))


def operator_line(op, a, b):
    outcome = operator_outcome(op, a, b)
    if not is_ok(outcome):
        return line(op, [a, b], outcome)
    DIFFERENCES.begin()
    text = runtime_repr(outcome[1])
    DIFFERENCES.tally(DIFFERENCES.fired, DIFFERENCES.fired)
    return line(op, [a, b], ok(text))


def float_text_cases(rng):
    floats = special_floats() + random_floats(rng, 1600)
    lines = [line("float_repr", [x], ok(repr(x))) for x in floats]
    assert all(str(x) == repr(x) for x in floats)
    digits = [0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 13, 15, 16, 17, 18, 20, 25, 30, 40]
    for x in floats:
        lines.append(line("format_g", [x, RawText("12")], ok(format(x, ".12g"))))
    for x in floats[:400] + rng.sample(floats, 300):
        n = rng.choice(digits)
        lines.append(line("format_g", [x, RawText(str(n))], ok(format(x, ".%dg" % n))))
    for x, n in ((1234.5678, 6), (1234.5678, 3), (100.0, 12), (0.00001234, 3), (0.0001234, 3), (2.5, 0),
                 (9.99, 2), (0.5, 0), (1.5, 0), (-0.0, 12), (1e16, 12), (MIN_SUBNORMAL, 800),
                 (MAX_FLOAT, 400), (0.1, 60), (1 / 3, 120), (2.0**-1074 * 7, 1000), (1e23, 30),
                 (123.456, 65536)):
        lines.append(line("format_g", [x, RawText(str(n))], ok(format(x, ".%dg" % n))))
    return lines


def int_cases(rng):
    ints = [0, 1, -1, 9, 10, -10, 255, 256, 2**31, I64_MAX, I64_MIN, I64_MAX + 1, I64_MIN - 1,
            2**64, -(2**64), 10**18, 10**19, 10**20, -(10**20) + 1]
    ints += [random_int(rng, rng.randrange(1, 64)) for _ in range(60)]
    ints += [random_int(rng, rng.randrange(64, 2000)) for _ in range(80)]
    ints += [10**100, 10**1000, 10**4299, 10**4300 - 1, -(10**4300 - 1), 10**4300, -(10**4300)]
    for bits in (14284, 14285, 14288, 14289):  # where the digit count decides the limit
        ints += [2**(bits - 1), -(2**bits - 1)]
    long_ints = [10**4300 - 1, 10**4300, -(10**4300), 10**5000, -(2**14288 - 1)]
    lines = [line("int_to_decimal", [v], int_to_decimal(v)) for v in ints + [10**5000]]
    lines += [repr_case(v) for v in ints if abs(v).bit_length() < 7000] + [repr_case(v) for v in long_ints]
    return lines


def fraction_pool(rng):
    values = [Fraction(0), Fraction(1, 2), Fraction(-1, 3), Fraction(7, 2), Fraction(3), Fraction(-5),
              Fraction(2**70, 3), Fraction(-1, 2**70), Fraction(1, 2**1074), Fraction(10**400, 3),
              Fraction(-(10**400), 7), Fraction(1, 10**400), Fraction(2**1100 + 1, 2**1100),
              Fraction(1, 3 * 2**1074)]
    values += [Fraction(random_int(rng, rng.randrange(1, 120)), rng.getrandbits(rng.randrange(1, 120)) + 1)
               for _ in range(20)]
    return values


def complex_pool(rng):
    inf, nan = math.inf, math.nan
    values = [0j, complex(-0.0, 0.0), complex(0.0, -0.0), complex(-0.0, -0.0), 1j, -1j, 1 + 1j,
              -2.5 + 3j, 2 + 0j, complex(inf, 0), complex(0, inf), complex(-inf, -inf),
              complex(nan, 1), complex(1, nan), complex(nan, nan), complex(inf, nan),
              complex(1e308, 1e308), complex(1e-310, 5e-324), complex(1e200, 0),
              complex(1e-200, 0), complex(1.0000001, 0.5), complex(0.5, -0.75)]
    values += [complex(*random_floats(rng, 2)) for _ in range(10)]
    return values


REPR_STRS = ["", "abc", "it's", 'say "hi"', "both ' and \"", "tab\there", "line\nbreak", "cr\r",
             "\x01", "\x7f", "\x1f", "back\\slash", "é", "中文", "😀", "a\x00b", "\xa0", "\x85",
             "\u2028", "\x80", "\u200b", "\U000e0001", "\ud7ff", "\u00ad", "\ue000", "\u3000",
             "e\u0301", "\u0378", "\U0010ffff", "\u2029 \u1680"]


def repr_cases(rng):
    values = [None, True, False, 0, -7, I64_MIN, 2**64]
    values += special_floats()[:30]
    values += fraction_pool(rng)
    values += complex_pool(rng)
    values += [complex(x, y) for x in special_floats()[:14] for y in special_floats()[:14]]
    values += REPR_STRS
    values += [[], (), {}, OrderedSet(), [1, "a", None], (1,), (1, 2), ((),), [[]], {"a": [1.0]},
               {1: 2, "b": (3,), None: [True, False]}, [Fraction(1, 3), 2j, -0.0],
               (1e16, 1e-5, math.inf), {(1, 2): {3: 4}}, OrderedSet([1, 2, 3]), OrderedSet([0]),
               [OrderedSet([5, 6]), OrderedSet()], {"it's": "say \"hi\""}, [2**100, -(2**100)],
               ([10**4300],), {"k": 10**5000}, ["\x85"], (math.nan, complex(0, math.nan))]
    for _ in range(60):
        values.append(random_container(rng, 3))
    return [repr_case(v) for v in values]


def random_scalar(rng):
    return rng.choice([
        lambda: rng.randrange(-1000, 1000),
        lambda: random_int(rng, 100),
        lambda: random_floats(rng, 1)[0],
        lambda: complex(*random_floats(rng, 2)),
        lambda: Fraction(rng.randrange(-50, 50), rng.randrange(1, 50)),
        lambda: rng.choice(REPR_STRS[:16]),
        lambda: rng.choice((None, True, False)),
    ])()


def random_container(rng, depth):
    if depth == 0 or rng.random() < 0.4:
        return random_scalar(rng)
    items = [random_container(rng, depth - 1) for _ in range(rng.randrange(0, 4))]
    kind = rng.randrange(3)
    if kind == 0:
        return items
    if kind == 1:
        return tuple(items)
    keys = [rng.choice((rng.randrange(-9, 9), rng.choice(REPR_STRS[:6]), None, True, 1.5)) for _ in items]
    distinct = {}
    for k, v in zip(keys, items):
        if not any(k == other for other in distinct):  # the runtime's keys are distinct by ==
            distinct[k] = v
    return distinct


def number_pool(rng):
    """A core crossed with itself (every kind pair and the special values) and a wider pool."""
    core = [False, True, 0, 1, -1, -7, 2**53 + 1, I64_MIN,
            I64_MAX + 1, -(10**30), 2**1024 - 2**970,
            0.0, -0.0, math.inf, -math.inf, math.nan, MIN_SUBNORMAL, MAX_FLOAT, -0.5, 2.0, -7.5, 0.1,
            Fraction(0), Fraction(-1, 3), Fraction(7, 2), Fraction(3), Fraction(10**309, 3),
            0j, complex(-0.0, 0.0), 1j, -2.5 + 3j, complex(math.inf, 0), complex(math.nan, 1),
            complex(1e308, 1e308), complex(1e-200, 0)]
    extra = ([2, 3, 10, 255, 2**31, I64_MAX, 2**62, 2**64, 2**100 + 1, 2**1023, 2**1024 - 2**970 - 1,
              10**309, -(10**309), Fraction(1, 2**1074), -MIN_SUBNORMAL, MIN_NORMAL, -MAX_FLOAT, 0.5, 1.0, -1.0, -2.0, 1.5, 3.0, 1e16,
              1e-300, 1e300, 2.0**53, -8.0, 1 / 3, Fraction(1, 2), Fraction(-5), Fraction(2**70, 3),
              Fraction(-1, 10**330), complex(0.0, -0.0), 1 + 1j, 2 + 0j, complex(0, math.inf),
              complex(1.0000001, 0.5)]
             + [random_int(rng, rng.randrange(1, 64)) for _ in range(20)]
             + [rng.randrange(-1000, 1000) for _ in range(20)]
             + [random_int(rng, rng.randrange(64, 300)) for _ in range(10)]
             + random_floats(rng, 40) + fraction_pool(rng)[14:] + complex_pool(rng)[22:])
    return core, core + extra


MAX_POOL_LINE = 3000
SEQUENCES = ["ab", "", [1, 2], [], [2, 3], (1,), (), None, {1: 2}, OrderedSet([1, 2]),
             OrderedSet([2])]
SEQUENCE_PARTNERS = [0, 1, -2, 3, True, 2.5, 2**70, Fraction(1, 2), 1j]


def operator_cases(rng, ops):
    core, wide = number_pool(rng)
    pairs = [(a, b) for a in core for b in core]
    pairs += [(rng.choice(wide), rng.choice(wide)) for _ in range(600)]
    pairs += [(a, b) for a in SEQUENCES for b in SEQUENCES + SEQUENCE_PARTNERS]
    pairs += [(b, a) for a in SEQUENCES for b in SEQUENCE_PARTNERS]
    lines = []
    for op in ops:
        for a, b in pairs:
            text = operator_line(op, a, b)
            if len(text) <= MAX_POOL_LINE:  # huge exact powers are covered by the edge cases
                lines.append(text)
    return lines


def power_edge_cases():
    """The exact-power limits and Python's special values of **, // and %."""
    cases = [
        (2, 62), (2, 63), (-2, 63), (-2, 64), (0, 0), (0, -1), (0.0, -1), (0.0, -0.5), (Fraction(0), -1),
        (2, -1), (True, -1), (2, 2**32), (2, 2**32 - 1), (-1, 2**32 + 1), (1, 2**64), (0, 2**64),
        (-1, 2**64 + 1), (2, 2**64), (2, 4194304), (2, 4194305), (3, 4194304), (4, 2097152),
        (4, 2097153), (2**100, 41943), (2**100, 41944), (-(2**64), 3), (Fraction(2, 3), 2),
        (Fraction(2, 3), -2), (Fraction(2), 2), (Fraction(1, 2), 100000), (Fraction(1, 2), 100001),
        (Fraction(1, 2), -100000), (Fraction(0), -100001), (Fraction(0), -100000), (Fraction(3, 2), 2**70),
        (Fraction(1), 2**70), (Fraction(1, 2), Fraction(2**70)), (2.0, Fraction(2**63)),
        (2, Fraction(3)), (2, Fraction(-1)), (4, Fraction(1, 2)), (Fraction(1, 4), 0.5),
        (-8, 1 / 3), (-8.0, 2.0), (10.0, 400), (10, 400), (math.inf, 2), (math.nan, 0),
        (1.0, math.nan), (-math.inf, 0.5), (-math.inf, -0.5), (-math.inf, 1.5), (-math.inf, 3.0),
        (-2.0, math.inf), (0.0, -math.inf), (0.5, math.inf), (-1.0, math.inf), (1 + 1j, 2), (0j, 0),
        (0j, -1), (0j, 1j), (1 + 1j, 1e5), (1 + 1j, 100), (1 + 1j, 101), (1 + 1j, -100), (1 + 1j, -101),
        (1 + 1j, 100.5), (2 + 0j, -1), (1j, -1), (complex(1e-200, 0), -2), (complex(1e300, 1e300), 4),
        (complex(math.inf, 0), 2), (complex(math.inf, 0), 0.5), (complex(math.nan, 0), 2),
        (2, complex(0, 1)), (Fraction(1, 2), 1j), ("ab", Fraction(2**70)), ("ab", 2), (None, 2),
    ]
    divisions = [(7, -2), (-7, 2), (7.5, 2), (-7.5, 2), (-0.0, 1), (1, -math.inf), (I64_MIN, -1),
                 (5, 0), (5, False), (5.0, 0.0), (Fraction(7, 2), 1), (Fraction(7, 2), 0.5),
                 ("ab", 1), ("ab", ()), ("ab", {1: 2}), ("a%s", "x"), (1 + 2j, 1),
                 (-(10**400), 7), (10**400, -7), (10**400, 0.0), (math.inf, 1), (1, math.nan)]
    lines = [operator_line("**", a, b) for a, b in cases]
    for op in ("//", "%"):
        lines += [operator_line(op, a, b) for a, b in divisions]
    return lines


def arithmetic_edge_cases():
    cases = [("+", 2**62, 2**62), ("+", 2**63, -1), ("+", True, True), ("/", 1, 2), ("/", 1, 0),
             ("/", 1.0, -0.0), ("/", True, False), ("/", 2**64, 2), ("/", 10**400, 3),
             ("/", 10**400, 10**390), ("/", 10**400, 0.0), ("/", 2**60 + 3, 3), ("/", 1, 2**1074 * 3),
             ("+", Fraction(1, 2), 1), ("*", Fraction(1, 2), 2), ("+", Fraction(1, 2), 0.25),
             ("/", Fraction(1, 2), 0), ("*", 1 + 2j, 3 + 4j), ("/", 1 + 1j, 0), ("+", 1 + 1j, 1),
             ("*", "ab", 3), ("*", "ab", -2), ("*", "ab", True), ("*", [0], 3), ("*", (1,), 2),
             ("+", [1], (2,)), ("-", [1, 2, 2, 3], [2]), ("-", OrderedSet([1, 2]), [1]),
             ("-", {1: 2}, {1: 2}), ("+", 1j, 10**400),
             ("*", Fraction(10**400, 3), 1.0), ("/", complex(1, 1), complex(math.inf, 0)),
             ("/", complex(math.inf, math.inf), 1 + 1j), ("/", 1, complex(0, -0.0))]
    return [operator_line(op, a, b) for op, a, b in cases]


# ---------------------------------------------------------------------------------------------

def main():
    require_cpython_311()
    rng = random.Random(SEED)
    script = "runtime_golden.py"
    write("float_text.txt", float_text_cases(rng), script)
    write("int_text.txt", int_cases(rng), script)
    write("repr.txt", repr_cases(rng), script)
    write("arithmetic.txt", arithmetic_edge_cases() + operator_cases(rng, ["+", "-", "*", "/"]), script)
    write("power.txt", power_edge_cases() + operator_cases(rng, ["**", "//", "%"]), script)
    DIFFERENCES.report()


if __name__ == "__main__":
    main()
