#!/usr/bin/python3
"""Golden files of the runtime's math and cmath modules and of sum(), written by CPython 3.11.

Regenerate with Debian's CPython 3.11:

    /usr/bin/python3 tests/oracles/math_golden.py

It writes (committed; CI never runs Python) tests/golden/math.txt (the math functions by name,
atan2, hypot and fmod over finite and special arguments, ints, big ints, Fractions and other
kinds), tests/golden/cmath.txt (the cmath functions over finite arguments in every region of
their algorithms and along their branch cuts, with both zero signs, and over refused
arguments) and tests/golden/sum.txt. The output is deterministic (fixed seed).

How the expected outcomes are made
----------------------------------
Each case is evaluated by a model of the runtime's rules whose primitives are CPython's own: the
argument conversions, the refusals and the summation are modelled; the elementary functions are
CPython's math and cmath functions (which call the same C library, and whose algorithms the
runtime follows). Each case is checked against CPython's call: a divergence that no noted entry
of KNOWN_DIFFERENCES explains stops the generator.

Line formats (see golden_format.py):
    math <name> <x>            atan2 <y> <x>      hypot <x> <y>      fmod <x> <y>
    cmath <name> <z>           sum <iterable>     sum_start <iterable> <start>
each followed by ok <repr of the result> or err <kind> [<message>].
"""

import cmath
import ctypes
import ctypes.util
import math
import random
from fractions import Fraction

from golden_format import (I64_MAX, I64_MIN, MAX_FLOAT, MIN_NORMAL, MIN_SUBNORMAL, SHARED_DIFFERENCES,
                           KnownDifferences, RawText, Refusal, cpython_outcome, neighbours, outcome_of,
                           random_floats, random_int, require_cpython_311, result_line,
                           same_outcome_and_message, special_floats, value_to_float, write)

SEED = 20240614
DOMAIN = "math domain error"

KNOWN_DIFFERENCES = {
    **SHARED_DIFFERENCES,
    "asin_acos_nan_refused":
        "asin and acos of NaN fail with 'math domain error'; CPython gives NaN",
    "math_name_subset":
        "names outside the math module's table are Unsupported 'math.{}'; CPython has more "
        "functions (or raises AttributeError)",
    "fmod_zero_divisor_first":
        "fmod with a zero divisor is a domain error whatever the dividend; CPython gives NaN for a "
        "NaN dividend",
    "fmod_non_finite_dividend":
        "fmod of an infinite dividend is NaN; CPython raises ValueError",
    "cmath_non_finite_refused":
        "cmath refuses an infinite or NaN part (Unsupported); CPython gives special values",
    "cmath_name_subset":
        "names outside the cmath module's 19 are Unsupported 'cmath.{}'; CPython has more",
    "cmath_big_int_no_reading":
        "an int beyond the double range has no complex reading (Type); CPython raises OverflowError",
    "angle_underflow":
        "phase and polar give an angle that underflows as it is; CPython raises OverflowError for the "
        "C library's range error",
    "polar_modulus_by_norm":
        "polar's modulus is the compensated Euclidean norm of math.hypot; CPython's cmath uses the "
        "C library's hypot, which may differ in the last bit",
    "sum_bool_start":
        "a bool start skips the exact integer phase: sum([1, 2], True) is 4.0; CPython gives 4",
    "sum_compensated":
        "sum of floats is compensated (Neumaier), as CPython 3.12 does; CPython 3.11 adds plainly",
    "sum_of_strs":
        "sum concatenates strs; CPython refuses a str start",
}
DIFFERENCES = KnownDifferences(KNOWN_DIFFERENCES)
note = DIFFERENCES.note

_libm = ctypes.CDLL(ctypes.util.find_library("m"))
_libm.hypot.restype = ctypes.c_double
_libm.hypot.argtypes = [ctypes.c_double, ctypes.c_double]


def settled(model, cpython, describe):
    return DIFFERENCES.settle(lambda: outcome_of(model), lambda: cpython_outcome(cpython), describe,
                              same_outcome_and_message)


# ---------------------------------------------------------------------------------------------
# Conversions

def to_float(v):
    return value_to_float(v, note)


def cpython_math_call(function, *args):
    """A math function's value, with its refusals as the runtime's kinds (Overflow carries no
    message in the runtime)."""
    try:
        return function(*args)
    except ValueError as e:
        raise Refusal("Value", str(e))
    except OverflowError:
        raise Refusal("Overflow")


# ---------------------------------------------------------------------------------------------
# math

FLOAT_NAMES = ("exp", "expm1", "sinh", "cosh", "log", "log2", "log10", "log1p", "sqrt", "sin", "cos",
               "tan", "asin", "acos", "atan", "tanh", "asinh", "erf", "erfc", "acosh", "atanh", "fabs",
               "radians", "degrees", "gamma", "lgamma", "isnan", "isinf", "isfinite")
ROUNDING_NAMES = ("floor", "ceil", "trunc")
LOG_TWO = {"log": math.log(2.0), "log2": 1.0, "log10": 0.3010299956639812}


def math_model(name, x):
    if name in ROUNDING_NAMES:
        return rounded(name, x)
    if name in LOG_TWO and type(x) is int and beyond_double(x):
        return big_int_log(name, x)
    if name not in FLOAT_NAMES:
        note("math_name_subset")
    d = to_float(x)  # before an unknown name is refused
    if name not in FLOAT_NAMES:
        raise Refusal("Unsupported", "math.%s" % name)
    if name in ("asin", "acos") and math.isnan(d):
        note("asin_acos_nan_refused")
        raise Refusal("Value", DOMAIN)
    if name == "radians":
        return d * 0.017453292519943295
    if name == "degrees":
        return d * 57.29577951308232
    return cpython_math_call(getattr(math, name), d)


def beyond_double(n):
    try:
        float(n)
        return False
    except OverflowError:
        return True


def big_int_log(name, n):
    if n < 0:
        raise Refusal("Value", DOMAIN)
    m = n.bit_length()
    u = float(Fraction(n, 1 << m))  # correctly rounded
    if u == 1.0:
        u, m = 0.5, m + 1
    return getattr(math, name)(u) + m * LOG_TWO[name]


def rounded(name, x):
    if type(x) is int:
        return x
    if type(x) is Fraction:
        return {"floor": math.floor, "ceil": math.ceil, "trunc": math.trunc}[name](x)
    d = to_float(x)
    if math.isnan(d):
        raise Refusal("Value", "cannot convert float NaN to integer")
    if math.isinf(d):
        raise Refusal("Overflow")
    return int(getattr(math, name)(d))


def fmod_model(x, y):
    a, b = to_float(x), to_float(y)
    if b == 0:
        if math.isnan(a):
            note("fmod_zero_divisor_first")
        raise Refusal("Value", DOMAIN)
    if math.isinf(a):
        note("fmod_non_finite_dividend")
        return math.nan
    if math.isnan(a):
        return math.nan
    return math.fmod(a, b)


def math_line(name, x):
    outcome = settled(lambda: math_model(name, x), lambda: getattr(math, name)(x), lambda: "math.%s(%r)" % (name, x))
    return result_line("math", [RawText(name), x], outcome)


def pair_line(function, model, a, b):
    outcome = settled(lambda: model(a, b), lambda: getattr(math, function)(a, b),
                      lambda: "math.%s(%r, %r)" % (function, a, b))
    return result_line(function, [a, b], outcome)


PAIR_MODELS = {
    "atan2": lambda y, x: math.atan2(to_float(y), to_float(x)),
    "hypot": lambda x, y: math.hypot(to_float(x), to_float(y)),
    "fmod": fmod_model,
}


def math_values(rng):
    floats = special_floats()[:60] + random_floats(rng, 30)
    floats += [-0.5, 1.5, -1.5, 2.0, 3.0, -3.0, 0.71, 1.73, 700.0, 709.78, 709.79, 710.0, -745.2, -746.0,
               171.0, 171.5, 171.7, 172.0, 200.0, 200.5, 201.0, -200.5, -199.5, -170.5, -171.5, 1e-20,
               1e-21, -1e-21, 5.5, -5.5, 0.25, -0.25, 4.5, -4.5, 140.0, 139.9, 23.0, 24.0, -2.0, 1e308,
               math.pi, math.pi / 2, math.e, 1e22, 2.0**-30, 1 - 2.0**-53, -1 + 2.0**-53, 1 + 2.0**-52,
               -math.nan]
    floats += neighbours(1.0) + neighbours(-1.0) + neighbours(0.5) + neighbours(2.0)
    others = [0, 1, -1, 2, 5, 10, -7, 23, 24, I64_MAX, I64_MIN, 2**53 + 1, True, False,
              10**400, -(10**400), 2**1024, 2**1024 - 1, 2**1024 - 2**970, 2**1024 - 2**970 - 1,
              2**1100 + 1, 10**100, 3**2000, random_int(rng, 3000),
              Fraction(7, 2), Fraction(-7, 2), Fraction(1, 3), Fraction(10**400, 3), Fraction(-(10**400), 7),
              Fraction(1, 10**400), Fraction(5), "1.5", None, 1 + 2j, [1.0]]
    return floats, others


MATH_NAMES = FLOAT_NAMES + ROUNDING_NAMES
UNKNOWN_MATH_NAMES = ("foo", "cbrt", "exp2", "factorial", "pow", "Sqrt")


def math_cases(rng):
    floats, others = math_values(rng)
    lines = [math_line(name, x) for name in MATH_NAMES for x in floats + others]
    lines += [math_line(name, x) for name in UNKNOWN_MATH_NAMES for x in (2.0, "a", 10**400)]
    pair_values = (special_floats()[:16] + [1.5, -2.5, 3.0, 4.0, 1e300, -1e-300, 7, -3, True, 10**400,
                                             Fraction(1, 3), Fraction(10**400, 3), "x"])
    pairs = [(a, b) for a in pair_values for b in pair_values]
    pairs += [tuple(random_floats(rng, 2)) for _ in range(150)]
    pairs += [(rng.choice(floats), rng.choice(floats)) for _ in range(150)]
    for function, model in PAIR_MODELS.items():
        lines += [pair_line(function, model, a, b) for a, b in pairs]
    return lines


# ---------------------------------------------------------------------------------------------
# cmath

CMATH_NAMES = ("exp", "log", "log10", "sqrt", "sin", "cos", "tan", "sinh", "cosh", "tanh", "asin", "acos",
               "atan", "asinh", "acosh", "atanh", "phase", "polar", "isnan")
COMPUTED_BY = {"sin": "sinh", "cos": "cosh", "tan": "tanh", "asin": "asinh", "atan": "atanh", "log10": "log"}


def to_complex(v):
    if type(v) is complex:
        return v
    try:
        return complex(to_float(v), 0.0)
    except Refusal:
        if type(v) is int:
            note("cmath_big_int_no_reading")
        raise


def cmath_model(name, v):
    if name not in CMATH_NAMES:
        note("cmath_name_subset")
        raise Refusal("Unsupported", "cmath.%s" % name)
    try:
        z = to_complex(v)
    except Refusal:
        raise Refusal("Type")
    if name == "isnan":
        return cmath.isnan(z)
    if name == "phase":
        return angle(z)
    if name == "polar":
        return polar(z)
    if not (math.isfinite(z.real) and math.isfinite(z.imag)):
        note("cmath_non_finite_refused")
        raise Refusal("Unsupported", "cmath.%s of an infinite or nan argument" % COMPUTED_BY.get(name, name))
    return cpython_math_call(getattr(cmath, name), z)


def polar(z):
    x, y = abs(z.real), abs(z.imag)
    if math.isinf(x) or math.isinf(y):
        r = math.inf
    elif math.isnan(x) or math.isnan(y):
        r = math.nan
    else:
        r = math.hypot(x, y)
        if math.isinf(r):
            raise Refusal("Overflow")
        if r != _libm.hypot(x, y):
            note("polar_modulus_by_norm")
    return (r, angle(z))


def angle(z):
    phi = math.atan2(z.imag, z.real)
    if z.imag != 0 and abs(phi) < MIN_NORMAL:
        note("angle_underflow")
    return phi


def cmath_line(name, v):
    outcome = settled(lambda: cmath_model(name, v), lambda: getattr(cmath, name)(v),
                      lambda: "cmath.%s(%r)" % (name, v))
    return result_line("cmath", [RawText(name), v], outcome)


LARGE = 4.4942328371557893e307
SQRT_LARGE = 6.703903964971298e153
SQRT_MIN = 1.4916681462400413e-154
LOG_LARGE = 708.3964185322641


def cmath_values(rng):
    """Points in every region of the algorithms, along the branch cuts with both zero signs."""
    reals = [0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 1e-300, MIN_SUBNORMAL, -MIN_SUBNORMAL,
             MIN_NORMAL, 1e-170, SQRT_MIN / 2, 1e150, SQRT_LARGE * 2, 1e300, LARGE * 2, -LARGE * 2,
             MAX_FLOAT, -MAX_FLOAT, 700.0, 709.0, 710.0, -710.0, 800.0, -800.0, math.pi, 0.9, 1.2]
    values = [complex(x, y) for x in reals for y in (0.0, -0.0)]  # the real axis
    values += [complex(y, x) for x in reals for y in (0.0, -0.0)]  # the imaginary axis
    values += [complex(1.0, y) for y in (1e-200, -1e-200, SQRT_MIN / 4, 1e-100, 0.5, MIN_SUBNORMAL)]
    values += [complex(-1.0, y) for y in (1e-200, -1e-200, 1e-100)]
    values += [complex(x, y) for x in (0.6, 0.8, 1.0, 1.3) for y in (0.4, -0.7, 1.1)]  # |z| near 1
    values += [complex(710.0, math.pi / 4), complex(-710.0, 1.0), complex(1e308, 1e308),
               complex(1.5e308, 1.5e308), complex(1e-310, 1e-310), complex(MIN_SUBNORMAL, MIN_SUBNORMAL),
               complex(0.0, math.pi), complex(1e-5, 1e-5), complex(3, 4), complex(-3, -4), 1j * math.pi]
    values += [complex(*random_floats(rng, 2)) for _ in range(60)]
    values += [complex(rng.uniform(-4, 4), rng.uniform(-4, 4)) for _ in range(60)]
    values += [complex(rng.uniform(-1, 1) * 10.0**rng.randrange(-320, 308), rng.choice((0.0, -0.0)))
               for _ in range(20)]
    values += [complex(math.inf, 0.0), complex(-math.inf, 1.0), complex(0.0, math.inf), complex(math.nan, 0.0),
               complex(1.0, math.nan), complex(math.inf, math.nan), complex(math.nan, math.nan)]
    values += [0, 1, -1, 2, -4, True, False, 2.5, -0.0, math.inf, math.nan, 10**400, -(10**400), Fraction(1, 3),
               Fraction(10**400, 3), "1j", None, [1j]]
    return values


def cmath_cases(rng):
    values = cmath_values(rng)
    lines = [cmath_line(name, v) for name in CMATH_NAMES for v in values]
    lines += [cmath_line(name, v) for name in ("foo", "rect", "isinf", "isfinite", "Exp") for v in (1j, "a")]
    return lines


# ---------------------------------------------------------------------------------------------
# sum

NUMBERS = (bool, int, float)


def value_add(a, b):
    """The runtime's + on the kinds that sum meets below (CPython's, as the arithmetic golden file
    checks, but for a Fraction with a float, which are added as floats)."""
    if {type(a), type(b)} == {Fraction, float}:
        return to_float(a) + to_float(b)
    try:
        return a + b
    except TypeError:
        raise Refusal("Type")
    except OverflowError:
        raise Refusal("Overflow")


def sum_model(items, start):
    if type(items) not in (list, tuple, str, dict):
        raise Refusal("Type")
    items = list(items)
    acc = 0 if start is None else start
    if type(acc) is str:
        note("sum_of_strs")
    i = 0
    while type(acc) is int and i < len(items) and type(items[i]) in (bool, int):
        acc, i = acc + items[i], i + 1
    if i == len(items):
        return acc
    if type(acc) in NUMBERS and all(type(x) in NUMBERS for x in items[i:]):
        if type(acc) is bool:
            note("sum_bool_start")
        return compensated_sum(to_float(acc), [to_float(x) for x in items[i:]])
    for x in items[i:]:
        acc = value_add(acc, x)
    return acc


def compensated_sum(s, xs):
    c = 0.0
    for x in xs:
        t = s + x
        c += (s - t) + x if abs(s) >= abs(x) else (x - t) + s
        s = t
    if c != 0 and math.isfinite(c):
        note("sum_compensated")
        return s + c
    return s


def sum_line(iterable, start=None):
    args = (iterable,) if start is None else (iterable, start)
    outcome = settled(lambda: sum_model(iterable, start), lambda: sum(*args), lambda: "sum%r" % (args,))
    return result_line("sum" if start is None else "sum_start", list(args), outcome)


def sum_cases(rng):
    iterables = [
        [], [1, 2, 3], [2**62, 2**62], [0.1] * 10, [1e308, 1e308], [1, 2.5], [Fraction(1, 3)] * 2,
        [[1], [2]], [1, "a"], [1e100, 1.0, -1e100], [math.inf, -math.inf], [math.inf, 1.0], [True, True],
        [0.1, 0.2, 0.3], [1, 2**70, 0.5], [2**70, 10**400, 1.5], [1j, 2], [Fraction(1, 2), 0.25],
        [Fraction(1, 2), 1], [1.5, Fraction(1, 3)], (1, 2), "ab", {1: "a", 2: "b"}, [1e16, 1.0, 1.0],
        [-0.0], [-0.0, -0.0], [0.0, -0.0], [MAX_FLOAT, MAX_FLOAT, -MAX_FLOAT], [2.0**53, 1.0, 1.0],
        [1, 1e-16, 1e-16], [I64_MAX, 1, 0.5], [True, 1.5], [math.nan, 1.0], ["a", "b"], [[1], 2],
    ]
    iterables += [[rng.uniform(-1, 1) * 10.0**rng.randrange(-5, 20) for _ in range(rng.randrange(2, 12))]
                  for _ in range(120)]
    iterables += [[rng.choice([rng.randrange(-9, 9), random_int(rng, 80), random_floats(rng, 1)[0], True])
                   for _ in range(rng.randrange(1, 8))] for _ in range(120)]
    starts = [None, 0, 1, True, False, 0.0, -0.0, 1.5, 2**70, Fraction(1, 2), [], "", 1j, 10**400]
    lines = [sum_line(it) for it in iterables]
    # A complex meets no int beyond the double range (the runtime's rule for that pair is the
    # arithmetic file's).
    lines += [sum_line(it, s) for it in iterables[:40] for s in starts[1:]
              if not (complex in map(type, list(it) + [s]) and any(beyond_double(x) for x in list(it) + [s]
                                                                  if type(x) is int))]
    lines += [sum_line(rng.choice(iterables[40:]), rng.choice(starts[1:10])) for _ in range(200)]
    lines += [sum_line(5), sum_line(None, 0), sum_line([], True), sum_line([1, 2], True), sum_line(["b"], "a")]
    return lines


def main():
    require_cpython_311()
    rng = random.Random(SEED)
    write("math.txt", math_cases(rng), "math_golden.py")
    write("cmath.txt", cmath_cases(rng), "math_golden.py")
    write("sum.txt", sum_cases(rng), "math_golden.py")
    DIFFERENCES.report()


if __name__ == "__main__":
    main()
