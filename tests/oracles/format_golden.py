#!/usr/bin/python3
"""Golden file of the runtime's format(value, spec), written by CPython 3.11.

Regenerate with Debian's CPython 3.11:

    /usr/bin/python3 tests/oracles/format_golden.py

It writes tests/golden/format.txt (committed; CI never runs Python): generated format specs
crossed with floats (subnormals, infinities, NaNs, negative zero), ints, big ints, bools,
complex numbers, Fractions, strs and other kinds. The output is deterministic (fixed seed).

How the expected outcomes are made
----------------------------------
Each case is evaluated by a model of the runtime's format rules whose primitives are CPython's
own (float repr, "g", "f" and "e" texts, exact Fraction arithmetic), and checked against CPython's
format(): a divergence that no noted entry of KNOWN_DIFFERENCES explains stops the generator.
Messages are written where the runtime's text is CPython's and for its own refusals
(Unsupported); other failures record only their kind.

Line format (see golden_format.py): format <value> <spec as plain text> ok <repr of the text>.
"""

import math
import random
from fractions import Fraction

from golden_format import (I64_MAX, I64_MIN, LIMIT_MESSAGE, MAX_FLOAT, MIN_NORMAL, MIN_SUBNORMAL,
                           SHARED_DIFFERENCES, KnownDifferences, OrderedSet, RawText, Refusal,
                           cpython_outcome, decimal, outcome_of, random_floats, random_int,
                           require_cpython_311, result_line, same_outcome_and_message, special_floats,
                           value_to_float, write)

SEED = 20240612

MAX_WIDTH = 1048576
MAX_FIXED_PRECISION = 65535
ALIGNS = "<=>^"
DIGITS = "0123456789"

KNOWN_DIFFERENCES = {
    "float_spec_without_type":
        "a float spec without a type gives 12 (or the precision's) significant digits by 'g' rules; "
        "CPython keeps '.0' and repr's digits",
    "char_left_aligned":
        "'c' pads to the left by default (format(65, '3c') is 'A  '); CPython pads to the right",
    "char_ignores_options":
        "'c' ignores sign, '#', 'z', precision and grouping; CPython refuses them",
    "char_range_is_value_error":
        "'c' of a code point outside 0..0x10FFFF is a Value error; CPython raises OverflowError",
    "char_surrogate":
        "'c' of a surrogate code point is a Value error; CPython makes a lone surrogate",
    "zero_flag_with_alignment":
        "'0' with an explicit alignment changes neither fill nor alignment; CPython fills with '0'",
    "zero_fill_not_grouped":
        "fill characters are never grouped; CPython puts separators into zero padding",
    "float_alternate_form_ignored":
        "'#' means nothing for floats; CPython keeps the point and trailing zeros",
    "negative_zero_option_ignored":
        "'z' is skipped; CPython turns -0 into 0 for floats and refuses it for ints",
    "upper_case_types_lowered":
        "'E', 'F' and 'G' give the texts of 'e', 'f' and 'g'; CPython writes upper case",
    "float_underscore_grouping":
        "floats know only ',' grouping: '_' hides the precision; CPython groups with '_'",
    "float_n_type_is_repr":
        "'n' for a float is float repr; CPython formats like 'g' under the locale",
    "float_simple_form_reads_text":
        "a float spec without width, alignment or ' ' sign is read as text: options other than a "
        "leading '+' or ',' hide the precision and type",
    "lenient_float_spec":
        "a float (or an int whose spec is no integer spec) takes any spec leniently; CPython "
        "refuses unknown types and malformed specs",
    "int_precision_refused_first":
        "an integer spec with a precision and grouping is refused for its precision; CPython "
        "may name the grouping first",
    "n_type_grouping":
        "'n' is the decimal type and takes ',' and '_'; CPython refuses grouping with 'n'",
    "complex_parts_formatted_apart":
        "each part of a complex takes the whole spec (width, fill, no-type rule) and there are "
        "no parentheses; CPython pads the pair as one",
    **SHARED_DIFFERENCES,
    "fraction_format_spec":
        "a Fraction takes a spec: exact for '.Nf', else as its nearest float; CPython 3.11's "
        "Fraction refuses every non-empty spec",
    "non_number_format_spec":
        "a str or a non-numeric value with a non-empty spec is Unsupported; CPython pads a str "
        "and refuses the others with TypeError",
    "format_precision_limit":
        "'e', 'f' and '%' with a precision above 65535 fail with 'precision too big'; CPython "
        "writes the digits",
    "format_width_limit":
        "a width above 1048576 makes the spec invalid; CPython pads to it",
}
# CPython's outcome would be megabytes of text.
DIFFERENCES = KnownDifferences(KNOWN_DIFFERENCES, {"format_precision_limit", "format_width_limit"})
note = DIFFERENCES.note


# ---------------------------------------------------------------------------------------------
# The spec parser

class Spec:
    def __init__(self):
        self.precision = None
        self.type = ""
        self.width = 0
        self.fill = " "
        self.fill_given = False
        self.sign = "-"
        self.sign_given = False
        self.align = None
        self.grouping = None
        self.alternate = False
        self.zero = False
        self.z = False


def digit_run(text, i):
    j = i
    while j < len(text) and text[j] in DIGITS:
        j += 1
    return j


def parse_spec(text):
    """The spec's fields, or None when it is invalid."""
    spec, i, n = Spec(), 0, len(text)
    if n >= 2 and text[1] in ALIGNS:
        spec.fill, spec.align, spec.fill_given, i = text[0], text[1], True, 2
    elif n >= 1 and text[0] in ALIGNS:
        spec.align, i = text[0], 1
    if i < n and text[i] in "+- ":
        spec.sign, spec.sign_given, i = text[i], True, i + 1
    if i < n and text[i] == "z":
        spec.z, i = True, i + 1
    if i < n and text[i] == "#":
        spec.alternate, i = True, i + 1
    if i < n and text[i] == "0":
        spec.zero, i = True, i + 1
    j = digit_run(text, i)
    if j > i:
        spec.width = int(text[i:j])
        if spec.width >= 1 << 64 or spec.width > MAX_WIDTH:
            note("format_width_limit")
            return None
    i = j
    if i < n and text[i] in ",_":
        spec.grouping, i = text[i], i + 1
    if i < n and text[i] == ".":
        j = digit_run(text, i + 1)
        if j == i + 1 or int(text[i + 1:j]) >= 1 << 64:
            return None
        spec.precision, i = int(text[i + 1:j]), j
    if n - i > 1:
        return None
    spec.type = text[i:]
    if spec.zero and spec.align is None:
        spec.fill, spec.align = "0", "="
    elif spec.zero and not spec.fill_given:
        note("zero_flag_with_alignment")
    return spec


# ---------------------------------------------------------------------------------------------
# Shared finishing steps

def insert_thousands_commas(text):
    sign = "-" if text.startswith("-") else ""
    rest = text[len(sign):]
    run = digit_run(rest, 0)
    return sign + group_digits(rest[:run], ",", 3) + rest[run:]


def group_digits(digits, separator, size):
    groups = []
    while len(digits) > size:
        groups.insert(0, digits[-size:])
        digits = digits[:-size]
    return separator.join([digits] + groups)


def pad_and_align(spec, sign, prefix, body, default_align):
    used = len(sign) + len(prefix) + len(body)
    if used >= spec.width:
        return sign + prefix + body
    pad = spec.width - used
    align = spec.align or default_align
    if spec.grouping and spec.fill == "0" and align == "=":
        note("zero_fill_not_grouped")
    fill = spec.fill
    if align == "<":
        return sign + prefix + body + fill * pad
    if align == "=":
        return sign + prefix + fill * pad + body
    if align == "^":
        return fill * (pad // 2) + sign + prefix + body + fill * (pad - pad // 2)
    return fill * pad + sign + prefix + body


# ---------------------------------------------------------------------------------------------
# Integers

INT_BASES = {"": 10, "d": 10, "n": 10, "b": 2, "o": 8, "x": 16, "X": 16}


def format_int(value, text):
    """The text (a Refusal for a Value error), or None when the spec is no integer spec."""
    spec = parse_spec(text)
    if spec is None or (spec.type not in INT_BASES and spec.type != "c"):
        return None
    if spec.z:
        note("negative_zero_option_ignored")
    if spec.type == "c":
        if spec.sign_given or spec.alternate or spec.z or spec.precision is not None or spec.grouping:
            note("char_ignores_options")
        if not 0 <= value <= 0x10FFFF:
            note("char_range_is_value_error")
            raise Refusal("Value", "%c arg not in range(0x110000)")
        if 0xD800 <= value <= 0xDFFF:
            note("char_surrogate")
            raise Refusal("Value", "%c arg not in range(0x110000)")
        if spec.width > 1 and spec.align is None:
            note("char_left_aligned")
        return pad_and_align(spec, "", "", chr(value), "<")
    if spec.precision is not None:
        if spec.grouping:
            note("int_precision_refused_first")
        raise Refusal("Value", "Precision not allowed in integer format specifier")
    base = INT_BASES[spec.type]
    if spec.grouping == "," and base != 10:
        raise Refusal("Value", "Cannot specify ',' with '%s'." % spec.type)
    if spec.type == "n" and spec.grouping:
        note("n_type_grouping")
    magnitude = abs(value)
    if base == 10 and magnitude.bit_length() > 14000 and len(magnitude_digits(magnitude, 10)) > 4300:
        raise Refusal("Value", LIMIT_MESSAGE)
    digits = magnitude_digits(magnitude, base)
    if spec.type == "X":
        digits = digits.upper()
    if spec.grouping:
        digits = group_digits(digits, spec.grouping, 3 if base == 10 else 4)
    sign = "-" if value < 0 else {" ": " ", "+": "+"}.get(spec.sign, "")
    prefix = {"b": "0b", "o": "0o", "x": "0x", "X": "0X"}.get(spec.type, "") if spec.alternate else ""
    return pad_and_align(spec, sign, prefix, digits, ">")


def magnitude_digits(magnitude, base):
    if base == 10:
        return decimal(magnitude)
    return format(magnitude, {2: "b", 8: "o", 16: "x"}[base])


# ---------------------------------------------------------------------------------------------
# Floats

def significant(x, digits):
    return format(x, ".%dg" % min(digits, 800))  # a double has at most 767 significant digits


def fixed_point(x, digits, commas):
    if not math.isfinite(x):
        return significant(x, 6)
    text = format(x, ".%df" % digits)
    return insert_thousands_commas(text) if commas else text


def exponent_form(x, digits):
    if not math.isfinite(x):
        return significant(x, 6)
    return format(x, ".%de" % digits)


def read_simple_spec(text):
    """(plus, comma, precision, type, tail) as the simple form reads a spec text."""
    plus = comma = False
    if text.startswith("+"):
        plus, text = True, text[1:]
    if text.startswith(","):
        comma, text = True, text[1:]
    at = 0
    while at < len(text) and not (text[at] == "%" or ("a" <= text[at].lower() <= "z" and text[at].isascii())):
        at += 1
    head = text[:at]
    precision = None
    if len(head) > 1 and head[0] == ".":
        digits = head[1:]
        if digits.startswith("+"):
            digits = digits[1:]
        if digits and all(c in DIGITS for c in digits) and int(digits) < 1 << 64:
            precision = int(digits)
    return plus, comma, precision, text[at:at + 1], text[at + 1:]


def simple_form(x, text, spec):
    """The simple form of the spec text; spec is its parse (None when invalid)."""
    plus, comma, precision, kind, tail = read_simple_spec(text)
    if spec is not None and (plus, comma, precision, kind, tail) != (
            spec.sign == "+", spec.grouping == ",", spec.precision, spec.type, ""):
        note("float_simple_form_reads_text")
    result = repr(x) if tail else simple_form_text(x, comma, precision, kind)
    if plus and not result.startswith("-"):
        result = "+" + result
    return result


def simple_form_text(x, comma, precision, kind):
    lower = kind.lower()
    if kind in ("E", "F", "G"):
        note("upper_case_types_lowered")
    digits = 6 if precision is None else precision
    if lower in ("e", "f", "%") and digits > MAX_FIXED_PRECISION:
        note("format_precision_limit")
        raise Refusal("Value", "precision too big")
    if kind == "":
        note("float_spec_without_type")
        text = significant(x, 12 if precision is None else precision)
        return insert_thousands_commas(text) if comma else text
    if lower == "g":
        text = significant(x, digits)
        return insert_thousands_commas(text) if comma else text
    if lower == "f":
        return fixed_point(x, digits, comma)
    if kind == "%":
        return fixed_point(x * 100.0, digits, comma) + "%"
    if lower == "e":
        return exponent_form(x, digits)
    note("float_n_type_is_repr" if kind == "n" else "lenient_float_spec")
    return repr(x)


def format_float(x, text):
    if text == "":
        return repr(x)
    spec = parse_spec(text)
    if spec is None:
        note("lenient_float_spec")
    else:
        if spec.alternate:
            note("float_alternate_form_ignored")
        if spec.z:
            note("negative_zero_option_ignored")
        if spec.grouping == "_":
            note("float_underscore_grouping")
    if spec is not None and (spec.width > 0 or spec.align or spec.sign == " "):
        return padded_form(x, spec)
    return simple_form(x, text, spec)


def padded_form(x, spec):
    inner = ("+" if spec.sign == "+" else "") + (spec.grouping or "")
    inner += "" if spec.precision is None else ".%d" % spec.precision
    inner += spec.type
    body = repr(x) if inner == "" else simple_form(x, inner, parse_spec(inner))
    sign = " " if spec.sign == " " else ""
    if body[:1] in ("-", "+"):
        sign, body = body[0], body[1:]
    return pad_and_align(spec, sign, "", body, ">")


# ---------------------------------------------------------------------------------------------
# Fractions

def format_fraction_fixed(q, text):
    if len(text) < 3 or text[0] != "." or text[-1] != "f":
        return None
    digits = text[1:-1]
    if digits.startswith("+"):
        digits = digits[1:]
    if not digits or not all(c in DIGITS for c in digits) or len(digits) > 16:
        return None
    places = int(digits)
    if places > MAX_FIXED_PRECISION:
        return None
    y = q * 10**places
    r = round(y)  # CPython rounds a Fraction half to even, exactly
    negative = r < 0 or (r == 0 and q < 0)
    body = str(abs(r)).rjust(places + 1, "0")
    if places > 0:
        body = body[:-places] + "." + body[-places:]
    return ("-" if negative else "") + body


# ---------------------------------------------------------------------------------------------
# Dispatch by kind

def format_model(v, spec):
    return outcome_of(lambda: format_by_kind(v, spec))


def format_by_kind(v, spec):
    t = type(v)
    if t is bool:
        return str(v) if spec == "" else format_by_kind(int(v), spec)
    if t is int:
        if spec == "" or (not I64_MIN <= v <= I64_MAX and spec == "d"):
            return checked_decimal(v)
        if not I64_MIN <= v <= I64_MAX and spec in (",", ",d"):
            return insert_thousands_commas(checked_decimal(v))
        text = format_int(v, spec)
        if text is not None:
            return text
        parsed = parse_spec(spec)
        if parsed is None or parsed.type not in ("e", "E", "f", "F", "g", "G", "%"):
            note("lenient_float_spec")
        return format_float(value_to_float(v, note), spec)
    if t is float:
        return format_float(v, spec)
    if t is complex:
        if spec == "":
            return repr(v)
        parsed = parse_spec(spec)
        if parsed is None or parsed.type not in ("e", "E", "f", "F", "g", "G") or parsed.width or parsed.align \
                or parsed.sign == " ":
            note("complex_parts_formatted_apart")
        real, imag = format_float(v.real, spec), format_float(v.imag, spec)
        return real + ("" if imag[:1] in ("-", "+") else "+") + imag + "j"  # no second sign
    if t is Fraction:
        if spec == "":
            return str(v)
        note("fraction_format_spec")
        text = format_fraction_fixed(v, spec)
        return text if text is not None else format_float(value_to_float(v, note), spec)
    if spec == "":
        return v if t is str else runtime_plain_repr(v)
    note("non_number_format_spec")
    raise Refusal("Unsupported", "format spec %s for this value" % spec)


def runtime_plain_repr(v):
    if type(v) is OrderedSet:
        return "{" + ", ".join(repr(x) for x in v) + "}" if v else "set()"
    return repr(v)


def checked_decimal(n):
    if len(decimal(abs(n))) > 4300:
        raise Refusal("Value", LIMIT_MESSAGE)
    return decimal(n)


def to_python(v):
    return set(v) if type(v) is OrderedSet else v


def format_case(v, spec):
    outcome = DIFFERENCES.settle(lambda: format_model(v, spec),
                                 lambda: cpython_outcome(lambda: format(to_python(v), spec)),
                                 lambda: "format(%r, %r)" % (v, spec), same_outcome_and_message)
    return result_line("format", [v, RawText(spec)], outcome)


# ---------------------------------------------------------------------------------------------
# Cases

EDGE_CASES = [
    (0.0, ".12g"), (-0.0, ".12g"), (math.inf, ".12g"), (-math.inf, ".12g"), (math.nan, ".12g"),
    (1e16, ".12g"), (1e-5, ".12g"), (0.1 + 0.2, ".12g"), (123456789012345.0, ".12g"),
    (1234567.0, ".12g"), (5, ""), (True, ""), (1.5, ""), ("abc", ""), (None, ""),
    (Fraction(1, 3), ""), (Fraction(3), ""), ([1, 2], ""), (True, "d"), (255, "#x"), (255, "#X"),
    (5, "08b"), (-42, "05d"), (1234567, ","), (0xABCDEF, "_x"), (65, "c"), (65, "3c"), (5, ",x"),
    (5, ".2"), (-1, "c"), (0xD800, "c"), (0x10FFFF, "c"), (0x110000, "c"), (5, ".2f"), (1.5, "e"),
    (12345.678, ".2e"), (0.5, ".0f"), (2.5, ".0f"), (1.5, ".0f"), (0.125, ".2f"), (0.25, "%"),
    (1234567.891, ",.2f"), (-1.5, "08.2f"), (1.5, "^9.1f"), (1.5, "*<6"), (1.5, "10"), (1.0, "+"),
    (1.5, "E"), (1 + 2j, ".1f"), (1 - 2j, ".1f"), (Fraction(1, 8), ".2f"), (Fraction(3, 8), ".2f"),
    (Fraction(-1, 1000), ".2f"), (Fraction(5, 2), ".0f"), (Fraction(1, 3), ".12f"),
    (10**4300, ""), (10**4300, "d"), (10**4300, ">10"), (10**4300, "x"), (10**4300 - 1, ""),
    (10**4300 - 1, ","), (10**400, "f"), (10**400, "e"), (-(10**400), ",d"), (2**64, "_"),
    ("abc", ">5"), (None, "s"), ([1], "10"), (OrderedSet([1, 2]), ""), ({1: "a"}, ""), ((1,), ""),
    (1.5, ".70000f"), (1.5, ".65535e"), (1.5, ".65536e"), (1.5, ".65536%"), (1.5, ".100000g"),
    (1.5, ".65536"), (5, "1000"), (5, "1048577"), (1.5, "1048577"), (5, "99999999999999999999"),
    (1.5, ".99999999999999999999f"), (Fraction(1, 3), ".65536f"), (Fraction(1, 3), ".12345678901234567f"),
    (Fraction(1, 3), ".+3f"), (Fraction(2, 3), ".3F"), (Fraction(10**400, 3), ".2f"),
    (Fraction(10**400, 3), ".2e"), (Fraction(1, 10**400), "g"), (-(2**70), "c"), (True, "c"),
    (False, "#b"), (True, "+.1f"), (5, "z"), (-0.0, "z.1f"), (1.5, ".f"), (5, "dd"), (1.5, "d"),
    (1.5, ".2f%"), (1.5, "+,"), (1234.5, "+,.1f"), (1234.5, ",+.1f"), (1234.5, "_.1f"),
    (1234, "_d"), (1234, "_n"), (1234, ",n"), (1234567, "n"), (1234567.0, "n"), (1e20, "G"),
    (math.inf, "F"), (math.nan, "E"), (math.inf, "06"), (-math.nan, ".3f"), (-math.nan, ""),
    (-math.nan, "+"), (math.nan, "+08.2f"), (1234.5, "010,.1f"), (1234, "08,d"), (1234, "0=10,"),
    (5, "<05"), (5, "x<05"), (-5, "x=5"), (255, "#=10x"), (255, "#^10x"), (-255, "+#010x"),
    (5, " "), (5, " d"), (-5, " d"), (1.5, " "), (-1.5, " .1f"), (1.5, "-.2f"), (1.5, "#.2f"),
    (1.5, "0.2f"), (1.5, "00"), (0, "c"), (1 + 2j, "10.1f"), (1 + 2j, ".3"), (1 + 2j, "g"),
    (1 + 2j, "%"), (complex(-0.0, -0.0), "f"), (complex(0.0, math.nan), "e"),
    (complex(math.inf, -math.inf), ".2g"), (1e300 * 10, "%"), (MAX_FLOAT, "%"), (MAX_FLOAT, ",f"),
    (MIN_SUBNORMAL, ".1100f"), (MIN_SUBNORMAL, ".760e"), (MIN_NORMAL, "e"), (1e-320, ".3"),
]

FILLS = [" ", "*", "0", "x", "é", "中", "<", "=", "😀"]
TYPES = ["d", "b", "o", "x", "X", "c", "n", "e", "E", "f", "F", "g", "G", "%"]


def random_spec(rng):
    spec = ""
    if rng.random() < 0.35:
        align = rng.choice(ALIGNS)
        spec += (rng.choice(FILLS) if rng.random() < 0.5 else "") + align
    if rng.random() < 0.3:
        spec += rng.choice("+- ")
    if rng.random() < 0.03:
        spec += "z"
    if rng.random() < 0.12:
        spec += "#"
    if rng.random() < 0.2:
        spec += "0"
    if rng.random() < 0.5:
        spec += str(rng.choice([1, 2, 3, 5, 8, 10, 12, 16, 20, 25]))
    if rng.random() < 0.2:
        spec += rng.choice(",_")
    if rng.random() < 0.45:
        spec += "." + str(rng.choice([0, 1, 2, 3, 4, 6, 10, 12, 15, 17, 20, 30]))
    roll = rng.random()
    if roll < 0.8:
        spec += rng.choice(TYPES)
    elif roll < 0.83:
        spec += rng.choice(["s", "a", "j", "%%", "ff", "Z"])
    return spec


def value_pool(rng):
    floats = special_floats() + random_floats(rng, 120) + [-math.nan]
    ints = [0, 1, -1, 7, -7, 42, 65, 255, -255, 1000, 1234, -1234, 65535, 1234567, -987654321,
            0x10FFFF, 0x110000, 0xDFFF, I64_MAX, I64_MIN, 2**53 + 1]
    ints += [random_int(rng, rng.randrange(1, 64)) for _ in range(25)]
    big = [I64_MAX + 1, I64_MIN - 1, 2**64, -(2**64), 10**20, -(10**30) - 7, 2**1023, 2**1024,
           -(2**1024), 10**308 * 17]
    big += [random_int(rng, rng.randrange(65, 1200)) for _ in range(12)]
    fractions = [Fraction(1, 3), Fraction(-1, 3), Fraction(1, 8), Fraction(-5, 2), Fraction(7),
                 Fraction(1, 10**30), Fraction(10**30 + 1, 7), Fraction(-1, 2000), Fraction(2**70, 3)]
    fractions += [Fraction(random_int(rng, rng.randrange(1, 90)), rng.getrandbits(rng.randrange(1, 90)) + 1)
                  for _ in range(10)]
    complexes = [1 + 2j, 1 - 2j, -0.0j, complex(-1.5, 0.0), complex(1e300, -1e-300),
                 complex(math.inf, 1), complex(math.nan, -math.nan), complex(MIN_SUBNORMAL, -2.5)]
    others = [True, False, "abc", "", "é中", None, [1, 2], (1,), {"a": 1}, OrderedSet([1, 3])]
    return floats, ints, big, fractions, complexes, others


CURATED_SPECS = ["", "d", "b", "o", "x", "X", "#x", "#o", "#b", "c", "n", "e", "E", "f", "F", "g",
                 "G", "%", ".0f", ".1f", ".2f", ".3e", ".0e", ".1g", ".0g", ".12g", ".17g", ".20f",
                 ".3", ".0", "10", "<10", "^10", "=10", "010", "+", " ", "-", ",", "_", ",.2f",
                 "+.3e", " .2%", "*^12.4g", "012,.3f", "#10.0f", "z.0f", "+08.3f", ".30e", ".60f"]


def cases(rng):
    floats, ints, big, fractions, complexes, others = value_pool(rng)
    values = floats + ints + big + fractions + complexes + others
    pairs = list(EDGE_CASES)
    pairs += [(v, s) for v in floats[:40] + floats[-30:] for s in CURATED_SPECS[:30]]
    pairs += [(v, s) for v in ints + big[:8] for s in CURATED_SPECS[:30]]
    pairs += [(v, s) for v in fractions + complexes for s in CURATED_SPECS]
    pairs += [(v, s) for v in others for s in ("", "d", "10", ".2f")]
    pairs += [(rng.choice(values), random_spec(rng)) for _ in range(1500)]
    pairs += [(rng.choice(ints + big), random_spec(rng)) for _ in range(500)]
    return [format_case(v, s) for v, s in pairs]


def main():
    require_cpython_311()
    rng = random.Random(SEED)
    write("format.txt", cases(rng), "format_golden.py")
    DIFFERENCES.report()


if __name__ == "__main__":
    main()
