"""What every golden-file generator shares: outcomes, the known-difference bookkeeping, the
operand encoding, case lines and files, and the pools of floats and ints.

File format
-----------
UTF-8 text, one case per line, fields separated by tabs; lines starting with '#' are comments.

    <function> <operand>... ok <text>
    <function> <operand>... err <kind> [<message>]

<kind> is one of Value, ZeroDivision, Overflow, Type, Unsupported, Key, Index. A message is written
only where the runtime's text is CPython's or is the runtime's own refusal (Unsupported); for
every other failure only the kind is compared.

Operands:
    None True False       themselves
    -12                   an int, in decimal (any size)
    f:0x1.8p+1            a float, as float.hex() (also inf, -inf, nan)
    c:<hex>,<hex>         a complex: real and imaginary part as float.hex()
    q:-1/3                a Fraction: numerator/denominator in lowest terms
    s:6162                a str: its UTF-8 bytes in hexadecimal (s: alone is the empty str)
    [a b]  (a b)  <a b>   a list, a tuple, a set (members in insertion order), items split by a blank
    {k=v k=v}             a dict, pairs in insertion order
A function may also take plain text operands (a name, a digit count), written as they are.
"""

import math
import struct
import sys
from fractions import Fraction
from pathlib import Path

GOLDEN_DIR = Path(__file__).resolve().parent.parent / "golden"

I64_MIN, I64_MAX = -(1 << 63), (1 << 63) - 1
LIMIT_MESSAGE = ("Exceeds the limit (4300 digits) for integer string conversion; "
                 "use sys.set_int_max_str_digits() to increase the limit")

# Differences that more than one generator meets: each merges them into its table.
SHARED_DIFFERENCES = {
    "fraction_to_float_saturates":
        "a Fraction beyond the double range becomes +-inf as a float; CPython raises OverflowError",
}


def require_cpython_311():
    if sys.version_info[:2] != (3, 11):
        sys.exit("run with CPython 3.11 (/usr/bin/python3): the files record its behaviour")
    GOLDEN_DIR.mkdir(exist_ok=True)


# ---------------------------------------------------------------------------------------------
# Outcomes

def ok(value):
    return ("ok", value)


def err(kind, message=None):
    return ("err", kind, message)


def is_ok(outcome):
    return outcome[0] == "ok"


def canon(v):
    """A comparable form that tells kinds and float bits apart (every NaN is one NaN)."""
    t = type(v)
    if t is float:
        return ("float", v.hex())
    if t is complex:
        return ("complex", v.real.hex(), v.imag.hex())
    if t in (list, tuple):
        return (t.__name__, tuple(canon(x) for x in v))
    if t in (OrderedSet, set):
        return ("set", frozenset(canon(x) for x in v))
    if t is dict:
        return ("dict", tuple((canon(k), canon(x)) for k, x in v.items()))
    return (t.__name__, v)


def canon_outcome(outcome):
    return ("ok", canon(outcome[1])) if is_ok(outcome) else outcome[:2]


def same_outcome(x, y):
    """Equal results, or failures of one kind."""
    return canon_outcome(x) == canon_outcome(y)


class Refusal(Exception):
    """A failure of the runtime's rule being modelled, raised with its outcome."""

    def __init__(self, kind, message=None):
        super().__init__(kind, message)
        self.outcome = err(kind, message)


def outcome_of(model):
    """ok(model()), or the outcome of the Refusal it raised."""
    try:
        return ok(model())
    except Refusal as refusal:
        return refusal.outcome


# ---------------------------------------------------------------------------------------------
# Known differences

class KnownDifferences:
    """Where the runtime deliberately differs from CPython (a one-line reason each). While a case
    is modelled, the differences whose rule applied are noted; settle() then checks the model
    against CPython: a divergence that no noted difference explains stops the generator."""

    def __init__(self, reasons, not_asked=()):
        assert set(not_asked) <= set(reasons)
        self.reasons = reasons
        self.not_asked = set(not_asked)  # CPython's evaluation would be huge or endless
        self.fired = set()
        self.fired_count = {}
        self.differed_count = {}

    def note(self, tag):
        assert tag in self.reasons, tag
        self.fired.add(tag)

    def begin(self):
        self.fired = set()

    def tally(self, fired, differed):
        for tag in fired:
            self.fired_count[tag] = self.fired_count.get(tag, 0) + 1
        for tag in differed:
            self.differed_count[tag] = self.differed_count.get(tag, 0) + 1

    def settle(self, model, cpython, describe, same=same_outcome):
        """model() gives the runtime's outcome, cpython() CPython's; returns the runtime's."""
        self.begin()
        outcome = model()
        fired = set(self.fired)
        if fired & self.not_asked:
            self.tally(fired, fired)
            return outcome
        theirs = cpython()
        differs = not same(outcome, theirs)
        assert fired or not differs, f"unexplained difference: {describe()}: {outcome} vs CPython {theirs}"
        self.tally(fired, fired if differs else ())
        return outcome

    def report(self):
        print("known differences (cases where the runtime's rule applied / where CPython differed):")
        for tag in self.reasons:
            print("  %-44s %5d %5d" % (tag, self.fired_count.get(tag, 0), self.differed_count.get(tag, 0)))


def value_to_float(v, note):
    """The runtime's conversion of a number to a double: Type for another kind, Overflow for an
    int beyond the double range; a Fraction beyond it saturates (note names the difference)."""
    t = type(v)
    if t is bool:
        return 1.0 if v else 0.0
    if t is int:
        try:
            return float(v)
        except OverflowError:
            raise Refusal("Overflow")
    if t is float:
        return v
    if t is Fraction:
        try:
            return float(v)
        except OverflowError:
            note("fraction_to_float_saturates")
            return math.inf if v > 0 else -math.inf
    raise Refusal("Type")


# ---------------------------------------------------------------------------------------------
# Operands and lines

class OrderedSet(list):
    """A set operand: the runtime keeps insertion order."""


class RawText(str):
    """An operand written as it is (a digit count, a function or method name)."""


def decimal(v):
    """Decimal digits of any int (for operands, which have no digit limit)."""
    old = sys.get_int_max_str_digits()
    sys.set_int_max_str_digits(0)
    try:
        return str(v)
    finally:
        sys.set_int_max_str_digits(old)


def enc(v):
    t = type(v)
    if v is None or t is bool:
        return repr(v)
    if t is int:
        return decimal(v)
    if t is float:
        return "f:" + v.hex()
    if t is complex:
        return "c:%s,%s" % (v.real.hex(), v.imag.hex())
    if t is Fraction:
        return "q:%s/%s" % (decimal(v.numerator), decimal(v.denominator))
    if t is str:
        return "s:" + v.encode("utf-8").hex()
    if t is list:
        return "[" + " ".join(enc(x) for x in v) + "]"
    if t is tuple:
        return "(" + " ".join(enc(x) for x in v) + ")"
    if t is OrderedSet:
        return "<" + " ".join(enc(x) for x in v) + ">"
    if t is dict:
        return "{" + " ".join(enc(k) + "=" + enc(x) for k, x in v.items()) + "}"
    raise TypeError(t)


def line(function, operands, outcome):
    fields = [function] + [enc(v) if not isinstance(v, RawText) else str(v) for v in operands]
    if is_ok(outcome):
        fields += ["ok", outcome[1]]
    else:
        fields += ["err", outcome[1]] + ([outcome[2]] if outcome[2] is not None else [])
    for field in fields:
        assert "\t" not in field and "\n" not in field and "\r" not in field, fields
    return "\t".join(fields)


HEADER = ("# Written by tests/oracles/%s from CPython %s; do not edit by hand.\n"
          "# function<TAB>operands...<TAB>ok<TAB>text | err<TAB>kind[<TAB>message]\n")


def write(name, lines, script):
    path = GOLDEN_DIR / name
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER % (script, sys.version.split()[0]))
        for text in lines:
            f.write(text + "\n")
    print("%-16s %6d cases" % (name, len(lines)))


# ---------------------------------------------------------------------------------------------
# Pools of numbers

def bits_to_float(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def neighbours(x):
    return [math.nextafter(x, -math.inf), x, math.nextafter(x, math.inf)]


MIN_SUBNORMAL = 5e-324
MIN_NORMAL = 2.2250738585072014e-308
MAX_FLOAT = 1.7976931348623157e308


def special_floats():
    values = [0.0, -0.0, math.inf, -math.inf, math.nan, MIN_SUBNORMAL, -MIN_SUBNORMAL,
              MIN_NORMAL, math.nextafter(MIN_NORMAL, 0), MAX_FLOAT, -MAX_FLOAT, 1.0, -1.0, 0.5,
              0.1, 0.2, 0.3, 0.1 + 0.2, 1 / 3, 2 / 3, 123.456, 1234.5678, 2.5, 0.125, 9.5, 99.5,
              999.5, 0.05, 0.15, 0.25, 0.35, 1.5e-5, 9.999999999999999e22, 1e23, 2.0**53,
              2.0**53 + 2, 2.0**63, 2.0**64, 2.0**-1074 * 3, 4.35, 1.005, 0.000123456789,
              123456789012.345678, 9.9999999999995, 0.99999999999995, 999999999999.5]
    for k in range(-25, 26):
        values += neighbours(10.0 ** k)
    for k in (-1074, -1073, -1022, -1000, -100, -53, -1, 1, 52, 53, 54, 100, 1000, 1023):
        values.append(2.0 ** k)
    return values


def random_floats(rng, count):
    values = []
    while len(values) < count:
        kind = rng.randrange(5)
        if kind == 0:
            x = bits_to_float(rng.getrandbits(64))
        elif kind == 1:
            x = bits_to_float(rng.getrandbits(52) | (rng.getrandbits(1) << 63))  # subnormal
        elif kind == 2:
            x = round(rng.uniform(-1000, 1000), rng.randrange(0, 7))
        elif kind == 3:
            x = float("%de%d" % (rng.randrange(1, 10**rng.randrange(1, 17)), rng.randrange(-30, 30)))
        else:
            x = rng.uniform(-1, 1) * 10.0 ** rng.randrange(-300, 300)
        if not math.isnan(x):
            values.append(x)
    return values


def random_int(rng, bits):
    return rng.getrandbits(bits) * rng.choice((1, -1))


def same_outcome_and_message(mine, theirs):
    """As same_outcome; and where the runtime writes a message that is not its own refusal
    (Unsupported), the message is CPython's."""
    if not same_outcome(mine, theirs):
        return False
    return is_ok(mine) or mine[2] is None or mine[1] == "Unsupported" or mine[2] == theirs[2]


def cpython_outcome(compute):
    """CPython's outcome of compute(): its value, or its exception as a kind and message."""
    try:
        return ok(compute())
    except ZeroDivisionError as e:
        return err("ZeroDivision", str(e))
    except OverflowError as e:
        return err("Overflow", str(e))
    except (TypeError, AttributeError) as e:
        return err("Type", str(e))
    except IndexError as e:
        return err("Index", str(e))
    except KeyError as e:
        return err("Key", str(e))
    except ValueError as e:
        return err("Value", str(e))


def result_line(function, operands, outcome):
    """A case line whose result is written as its repr (the runtime's repr of these kinds is
    CPython's); a failure's message only where the runtime has one to compare."""
    if is_ok(outcome):
        return line(function, operands, ok(repr(outcome[1])))
    return line(function, operands, outcome)
