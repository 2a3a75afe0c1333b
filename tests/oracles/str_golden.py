#!/usr/bin/python3
"""Golden file of the runtime's str methods, written by CPython 3.11.

Regenerate with Debian's CPython 3.11:

    /usr/bin/python3 tests/oracles/str_golden.py

It writes tests/golden/str_methods.txt (committed; CI never runs Python): the str methods over
ASCII and non-ASCII texts (Greek with its final sigma, German sharp s, Turkish dotted and dotless
i, CJK, emoji, Unicode white space and digits) with generated arguments. The output is
deterministic (fixed seed).

How the expected outcomes are made
----------------------------------
Each call is evaluated by a model of the runtime's str methods whose primitives are CPython's
own (searching, splitting, case mappings, character properties), and checked against CPython
calling the method: a divergence that no noted entry of KNOWN_DIFFERENCES explains stops the
generator. Texts use only characters whose case data Unicode 14 (CPython 3.11) and the runtime's
newer tables agree on, and whose Alphabetic property is known (OTHER_ALPHABETIC).

Line format (see golden_format.py): method <receiver> <name> <tuple of the arguments> ok <repr>.
"""

import random
import sys
import unicodedata
from fractions import Fraction

from golden_format import (I64_MAX, I64_MIN, KnownDifferences, RawText, Refusal, cpython_outcome,
                           outcome_of, require_cpython_311, result_line, same_outcome_and_message, write)

SEED = 20240613

KNOWN_DIFFERENCES = {
    "str_method_subset":
        "only a subset of CPython's str methods exists; other names are Unsupported 'str.{}'",
    "extra_argument_not_read":
        "an end position, maxsplit or count argument is not read; CPython uses it",
    "none_is_not_a_str":
        "None in place of a str argument is a Type error; CPython reads it as absent",
    "big_int_argument":
        "a start or width beyond 64 bits is Unsupported; CPython clamps it or raises OverflowError",
    "empty_separator_splits":
        "split('') splits at every character boundary; CPython raises ValueError",
    "fill_is_first_character":
        "a fill of several characters gives its first, an empty fill a space; CPython refuses both",
    "title_words_at_spaces":
        "title() starts words only after a space and uppercases (not titlecases) their first "
        "character; CPython starts a word after any uncased character",
    "case_tests_over_alphabetic":
        "isupper()/islower() ask for an alphabetic character and no lower (upper) one; CPython "
        "asks for a cased one and no titlecase one",
    "alphabetic_property":
        "isalpha() is the Alphabetic property (letter numbers such as Roman numerals count); "
        "CPython asks for letters",
    "ascii_digits_only":
        "isdigit() accepts only ASCII digits; CPython accepts every digit (superscripts, Arabic-Indic)",
    "white_space_property":
        "white space is the Unicode White_Space set: U+001C to U+001F are not white space for "
        "split(), strip() and isspace(); CPython treats them as white space",
    "endswith_checks_every_element":
        "endswith() with a tuple needs every element to be a str; CPython stops at the first match",
    "translate_bool_value":
        "translate() maps to a bool as to any other non-int kind (Type); CPython reads it as 0 or 1",
    "translate_surrogate":
        "translate() to a surrogate code point is a Value error; CPython makes a lone surrogate",
    "translate_needs_dict":
        "translate() needs a dict; CPython looks codes up in any mapping or sequence",
    "str_size_limit":
        "a str beyond 2**28 bytes is refused (Unsupported) before it is built",
}
DIFFERENCES = KnownDifferences(KNOWN_DIFFERENCES, {"str_size_limit"})
note = DIFFERENCES.note

MAX_STR_BYTES = 1 << 28

WHITE_SPACE = frozenset(map(chr, [*range(0x09, 0x0E), 0x20, 0x85, 0xA0, 0x1680, *range(0x2000, 0x200B),
                                  0x2028, 0x2029, 0x202F, 0x205F, 0x3000]))
PYTHON_SPACE = frozenset(c for c in map(chr, range(sys.maxunicode + 1)) if c.isspace())

METHODS = ("join", "find", "upper", "lower", "title", "strip", "split", "index", "count", "zfill",
           "ljust", "rjust", "lstrip", "rstrip", "center", "replace", "isdigit", "isascii", "isalpha",
           "isupper", "islower", "isspace", "endswith")


# ---------------------------------------------------------------------------------------------
# Character properties (texts are chosen so that CPython's data give the runtime's)

# Alphabetic characters that are not letters: letter numbers, and the circled letters of the
# texts below (Other_Alphabetic, which CPython does not expose).
OTHER_ALPHABETIC = frozenset("Ⓐ")


def alphabetic(c):
    return c.isalpha() or unicodedata.category(c) == "Nl" or c in OTHER_ALPHABETIC


def lowercase(c):
    return c.islower()  # CPython's per-character test is the Lowercase property


def uppercase(c):
    return c.isupper()


def cased(c):
    return c.islower() or c.isupper() or c.istitle()


# ---------------------------------------------------------------------------------------------
# Arguments

def str_arg(args, i):
    if i >= len(args):
        raise Refusal("Type")
    if args[i] is None:
        note("none_is_not_a_str")
    if type(args[i]) is not str:
        raise Refusal("Type")
    return args[i]


def to_i64(v):
    if type(v) is bool:
        return int(v)
    if type(v) is int:
        if not I64_MIN <= v <= I64_MAX:
            note("big_int_argument")
            raise Refusal("Unsupported", "an integer beyond 64 bits")
        return v
    raise Refusal("Type")


def search_start(text, args):
    """The start character of a search, or None when it lies beyond the end."""
    if len(args) > 2:
        note("extra_argument_not_read")
    if len(args) < 2 or args[1] is None:
        return 0
    s, n = to_i64(args[1]), len(text)
    start = max(n + s, 0) if s < 0 else min(s, n + 1)
    return None if start > n else start


def check_size(size):
    if size > MAX_STR_BYTES:
        note("str_size_limit")
        raise Refusal("Unsupported", "a str beyond 2**28 bytes")


# ---------------------------------------------------------------------------------------------
# The methods

def m_find(text, args):
    sub = str_arg(args, 0)
    start = search_start(text, args)
    if start is None:
        return None
    at = text[start:].find(sub)
    return None if at < 0 else start + at


def m_count(text, args):
    sub = str_arg(args, 0)
    start = search_start(text, args)
    return 0 if start is None else text[start:].count(sub)


def m_endswith(text, args):
    if not args:
        raise Refusal("Type")
    if type(args[0]) is tuple:
        if any(type(e) is not str for e in args[0]):
            note("endswith_checks_every_element")
            raise Refusal("Type")
        suffixes = args[0]
    else:
        suffixes = (str_arg(args, 0),)
    start = search_start(text, args)
    return start is not None and any(text[start:].endswith(s) for s in suffixes)


def items_of(v):
    if type(v) in (str, list, tuple, dict):
        return list(v)
    raise Refusal("Type")


def m_join(text, args):
    if not args:
        raise Refusal("Type")
    items = items_of(args[0])
    if any(type(x) is not str for x in items):
        raise Refusal("Type")
    return text.join(items)


def white_space_sensitive(text):
    if any(c in PYTHON_SPACE and c not in WHITE_SPACE for c in text):
        note("white_space_property")


def m_split(text, args):
    if len(args) > 1:
        note("extra_argument_not_read")
    if not args:
        white_space_sensitive(text)
        return split_white_space(text)
    sep = str_arg(args, 0)
    if sep == "":
        note("empty_separator_splits")
        return [""] + list(text) + [""] if text else ["", ""]
    return text.split(sep)


def split_white_space(text):
    pieces, run = [], ""
    for c in text:
        if c in WHITE_SPACE:
            if run:
                pieces.append(run)
            run = ""
        else:
            run += c
    return pieces + ([run] if run else [])


def m_replace(text, args):
    if len(args) > 2:
        note("extra_argument_not_read")
    old, new = str_arg(args, 0), str_arg(args, 1)
    return text.replace(old, new)


def stripper(side):
    def strip(text, args):
        if args:
            chars = set(str_arg(args, 0))
        else:
            white_space_sensitive(text)
            chars = WHITE_SPACE
        begin, end = 0, len(text)
        if side in ("both", "left"):
            while begin < end and text[begin] in chars:
                begin += 1
        if side in ("both", "right"):
            while end > begin and text[end - 1] in chars:
                end -= 1
        return text[begin:end]
    return strip


def justify(where):
    def method(text, args):
        if not args:
            raise Refusal("Type")
        width = to_i64(args[0])
        fill = " "
        if len(args) > 1:
            given = str_arg(args, 1)
            if len(given) != 1:
                note("fill_is_first_character")
            fill = given[:1] or " "
        pad = width - len(text)
        if pad <= 0:
            return text
        check_size(len(text.encode()) + pad * len(fill.encode()))
        if where == "left":
            return text + fill * pad
        if where == "right":
            return fill * pad + text
        left = pad // 2 + (pad & width & 1)
        return fill * left + text + fill * (pad - left)
    return method


def m_zfill(text, args):
    if not args:
        raise Refusal("Type")
    width = to_i64(args[0])
    pad = width - len(text)
    if pad <= 0:
        return text
    check_size(len(text.encode()) + pad)
    if text[:1] in ("+", "-"):
        return text[0] + "0" * pad + text[1:]
    return "0" * pad + text


def m_title(text, args):
    pieces = text.split(" ")
    for piece in pieces:
        if any(not cased(c) for c in piece) or (piece and piece[0].upper() != piece[0].title()):
            note("title_words_at_spaces")
    return " ".join(title_piece(p) for p in pieces)


def title_piece(piece):
    if not piece:
        return piece
    lowered = piece.lower()  # the whole piece, so a final sigma sees its word
    return piece[0].upper() + lowered[len(piece[0].lower()):]


def m_isdigit(text, args):
    if any(c.isdigit() and not c.isascii() for c in text):
        note("ascii_digits_only")
    return text != "" and all("0" <= c <= "9" for c in text)


def m_isalpha(text, args):
    if any(alphabetic(c) != c.isalpha() for c in text):
        note("alphabetic_property")
    return text != "" and all(alphabetic(c) for c in text)


def case_test(has_case, other_case):
    def method(text, args):
        mine = any(alphabetic(c) for c in text) and not any(other_case(c) for c in text)
        theirs = any(has_case(c) for c in text) and not any(other_case(c) or c.istitle() for c in text)
        if mine != theirs:
            note("case_tests_over_alphabetic")
        return mine
    return method


def m_isspace(text, args):
    white_space_sensitive(text)
    return text != "" and all(c in WHITE_SPACE for c in text)


def m_index(text, args):
    at = m_find(text, args)
    if at is None:
        raise Refusal("Value", "substring not found")
    return at


MODEL = {
    "join": m_join,
    "find": lambda t, a: -1 if m_find(t, a) is None else m_find(t, a),
    "upper": lambda t, a: t.upper(),
    "lower": lambda t, a: t.lower(),
    "title": m_title,
    "strip": stripper("both"),
    "split": m_split,
    "index": m_index,
    "count": m_count,
    "zfill": m_zfill,
    "ljust": justify("left"),
    "rjust": justify("right"),
    "lstrip": stripper("left"),
    "rstrip": stripper("right"),
    "center": justify("center"),
    "replace": m_replace,
    "isdigit": m_isdigit,
    "isascii": lambda t, a: t.isascii(),
    "isalpha": m_isalpha,
    "isupper": case_test(uppercase, lowercase),
    "islower": case_test(lowercase, uppercase),
    "isspace": m_isspace,
    "endswith": m_endswith,
}
assert tuple(MODEL) == METHODS


def translate(text, args):
    if not args:
        raise Refusal("Type")
    table = args[0]
    if text == "":
        return ""
    if type(table) is not dict:
        if type(table) in (list, tuple, str):
            note("translate_needs_dict")
        raise Refusal("Type")
    out = []
    for c in text:
        key = next((k for k in table if k == ord(c)), None)  # keys are compared by ==
        if key is None:
            out.append(c)
            continue
        value = table[key]
        if value is None:
            continue
        if type(value) is int:
            if 0xD800 <= value <= 0xDFFF:
                note("translate_surrogate")
            if not 0 <= value <= 0x10FFFF or 0xD800 <= value <= 0xDFFF:
                raise Refusal("Value")
            out.append(chr(value))
        elif type(value) is str:
            out.append(value)
        else:
            if type(value) is bool:
                note("translate_bool_value")
            raise Refusal("Type", "character mapping must return integer, None or str")
    return "".join(out)


def method_model(text, name, args):
    if name == "translate":
        return translate(text, args)
    if name not in MODEL:
        note("str_method_subset")
        raise Refusal("Unsupported", "str.%s" % name)
    return MODEL[name](text, args)


def method_case(text, name, args):
    outcome = DIFFERENCES.settle(lambda: outcome_of(lambda: method_model(text, name, args)),
                                 lambda: cpython_outcome(lambda: getattr(text, name)(*args)),
                                 lambda: "%r.%s%r" % (text, name, args), same_outcome_and_message)
    return result_line("method", [text, RawText(name), tuple(args)], outcome)


# ---------------------------------------------------------------------------------------------
# Cases

TEXTS = [
    "", "a", "abc", "hello world", "Hello World", "hello-world", "it's o'neil", "  a  b  ", "aaaa",
    "a,b,", ",", "-42", "+7", "42", "ABC1", "abc1", "x\ty\nz", "MiXeD CaSe 123", "under_score",
    "ΟΔΥΣΣΕΥΣ", "Σ", "ΣΑΣ ΣΑΣ", "ΑΣ. ΑΣ", "ΑΣ1", "ΣΊΣΥΦΟΣ", "σοφός", "Ἀθῆναι", "ΆΈΉ ίϊΰ",
    "Straße", "ß", "STRASSE", "groß und klein", "Maße", "ẞ",
    "İstanbul", "ıi", "İ", "DİYARBAKIR", "ısırgan", "I İ ı i",
    "中文", "中文abc", "日本語のテキスト", "😀", "a😀b", "ﬁ", "ŉ", "ǅemal", "ǆ", "e\u0301", "Ⅻ",
    "\u00a0x\u3000", "\x1cx\x1f", "a\u2028b", "\u2003", " \t\n", "\x85", "²", "٣", "12\u00b3",
    "ＡＢＣ", "ａｂｃ", "Ωμέγα", "éÉ", "ÀÉÎÕÜ", "ª", "Ⓐ",
]

SUBS = ["", "a", "b", "ab", "l", "lo", "o w", " ", ",", "Σ", "ΣΑΣ", "ß", "SS", "İ", "i", "中", "😀",
        "\u0301", "x", "aa", "zz"]
SEPS = [",", " ", "a", "Σ", "ß", "中文", "  ", "\x1c"]


def random_text(rng):
    return "".join(rng.choice(rng.choice(TEXTS) or "a") for _ in range(rng.randrange(0, 9)))


def search_args(rng, text):
    sub = rng.choice(SUBS + [text[i:i + 2] for i in range(0, len(text), 2)] or [""])
    roll = rng.random()
    if roll < 0.4:
        return [sub]
    if roll < 0.9:
        return [sub, rng.choice([None, True, False, 0, 1, 2, 3, -1, -2, -100, len(text), len(text) + 1,
                                 len(text) + 2, 100])]
    return [sub, rng.choice([2**70, -(2**70), 1.5, "1"])]


def cases_for(text, rng):
    calls = []
    for name in ("upper", "lower", "title", "isdigit", "isascii", "isalpha", "isupper", "islower",
                 "isspace", "split", "strip", "lstrip", "rstrip"):
        calls.append((name, []))
    for name in ("find", "index", "count", "endswith"):
        for _ in range(3):
            calls.append((name, search_args(rng, text)))
    calls.append(("endswith", [tuple(rng.sample(SUBS, 3)), rng.choice([0, -2, None])]))
    calls.append(("split", [rng.choice(SEPS + [text[:1] or ","])]))
    calls.append(("strip", [rng.choice(["a", " ", "aΣ", "ß", "xo", "\u00a0", text[:2] or "x"])]))
    calls.append(("lstrip", [rng.choice(["a", "h", "Σ", text[-1:] or "y"])]))
    calls.append(("rstrip", [rng.choice(["a", "d", "Σ", text[:1] or "y"])]))
    calls.append(("replace", [rng.choice(SUBS), rng.choice(["", "-", "XY", "ß", "😀"])]))
    for name in ("ljust", "rjust", "center"):
        width = rng.choice([-3, 0, len(text), len(text) + 1, len(text) + 4, 9, 10])
        calls.append((name, [width] + rng.choice([[], ["*"], ["é"], ["中"]])))
    calls.append(("zfill", [rng.choice([0, 3, len(text) + 2, 8])]))
    calls.append(("join", [rng.choice([["a", "b"], ("x", "ß", "Σ"), [], ["only"], "xyz", {"k": 1, "l": 2}])]))
    return [(text, name, args) for name, args in calls]


EDGE_CALLS = [
    ("héllo", "find", ["llo"]), ("abc", "find", [""]), ("abc", "find", ["c", -1]), ("abc", "find", ["", 4]),
    ("abc", "find", ["", 3]), ("aaaa", "count", ["aa"]), ("abc", "count", [""]), ("abc", "count", ["", 4]),
    ("a,b,", "split", [","]), ("  a  b  ", "split", []), ("", "split", []), ("", "split", [","]),
    ("abc", "split", [""]), ("", "split", [""]), ("a b", "split", [None]), ("a,b,c", "split", [",", 1]),
    ("x", "join", [["a", "b"]]), ("x", "join", [["a", 1]]), ("", "join", [[]]), ("x", "join", []),
    ("x", "join", [5]), ("abc", "replace", ["", "-"]), ("aaa", "replace", ["a", "b", 1]),
    ("abc", "replace", ["a"]), ("abc", "replace", ["a", None]), ("xxhixx", "strip", ["x"]),
    ("\u00a0hi\u3000", "strip", []), ("\x1chi", "strip", []), (" hi ", "strip", [None]),
    ("hi", "strip", [5]), ("-42", "zfill", [5]), ("42", "zfill", [1]), ("+", "zfill", [3]),
    ("ab", "center", [5, "*"]), ("abc", "center", [6]), ("ab", "ljust", [4, "xyz"]), ("ab", "ljust", [-3]),
    ("ab", "ljust", [4, ""]), ("ab", "ljust", [4, 5]), ("ab", "ljust", []), ("ab", "rjust", [True, "*"]),
    ("ab", "rjust", [2**70]), ("ab", "center", [1.5]), ("ab", "ljust", [2**40]), ("ab", "zfill", []),
    ("Straße", "upper", []), ("ΟΔΟΣ ΟΔΟΣ.", "lower", []), ("hello  world", "title", []),
    ("hello-world", "title", []), ("ßa", "title", []), ("ΣΣ ΑΣ", "title", []), ("ǆ", "title", []),
    ("", "isascii", []), ("", "isdigit", []), ("²", "isdigit", []), ("ABC1", "isupper", []),
    ("中文", "isupper", []), ("中文", "islower", []), ("ǅ", "isupper", []), ("Ⅻ", "isalpha", []),
    ("abc", "translate", [{97: "xy", 98: None}]), ("a", "translate", [{97: -1}]), ("", "translate", [5]),
    ("a", "translate", [5]), ("a", "translate", [[1, 2]]), ("a", "translate", []),
    ("a", "translate", [{97: 0x110000}]), ("a", "translate", [{97: 0xD800}]), ("a", "translate", [{97: 2**70}]),
    ("a", "translate", [{97: True}]), ("a", "translate", [{97: 1.5}]), ("a", "translate", [{97.0: "b"}]),
    ("ab", "translate", [{Fraction(97): "x", 98: 0x1F600}]), ("ΣΑΣ", "translate", [{931: "S", 913: 945}]),
    ("abc", "startswith", ["a"]), ("abc", "capitalize", []), ("abc", "rfind", ["b"]), ("abc", "foo", []),
    ("abc", "splitlines", []), ("abc", "format", []), ("abc", "casefold", []), ("abc", "swapcase", []),
    ("abc", "endswith", []), ("abc", "endswith", [("c", 5)]), ("abc", "endswith", [("x", "c")]),
    ("abc", "endswith", [()]), ("abc", "endswith", ["c", 3]), ("abc", "endswith", ["", 4]),
    ("abc", "endswith", ["bc", 1, 2]), ("abc", "endswith", [5]), ("abc", "find", []), ("abc", "find", [None]),
    ("abc", "index", ["d"]), ("abc", "index", ["c", 1, 2]), ("abc", "count", ["a", 0, 0]),
]


def cases(rng):
    calls = list(EDGE_CALLS)
    for text in TEXTS:
        calls += cases_for(text, rng)
    for _ in range(120):
        calls += cases_for(random_text(rng), rng)
    return [method_case(text, name, args) for text, name, args in calls]


def main():
    require_cpython_311()
    rng = random.Random(SEED)
    write("str_methods.txt", cases(rng), "str_golden.py")
    DIFFERENCES.report()


if __name__ == "__main__":
    main()
