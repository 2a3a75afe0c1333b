#!/usr/bin/python3
"""Golden file of the runtime's re module, written by CPython 3.11.

Regenerate with Debian's CPython 3.11:

    /usr/bin/python3 tests/oracles/re_golden.py

It writes tests/golden/re.txt (committed; CI never runs Python): the methods of compiled patterns
(match, search, fullmatch with start positions, findall, split with maxsplit, sub with templates)
and of the match values that search gives, over ASCII and non-ASCII subjects. The output is
deterministic: the cases are the product of fixed pools.

Every outcome is CPython's own. The cases keep to where the runtime means to agree with CPython:
- findall, split and sub use only patterns that cannot match empty text (the runtime's rule for
  an empty match right after a match differs; its own tests cover it);
- templates do not use "\\0" or octal escapes (the runtime reads "\\0" as group 0);
- sub runs only where the pattern matches (the runtime reads a template only when it is used;
  CPython refuses a bad template even when nothing matches), and a template that names an
  unknown group is left to the runtime's own tests (CPython: IndexError; the runtime: re.error);
- maxsplit is never negative (the runtime splits at every match; CPython does not split);
- failures are compared by kind only: re.error is the runtime's kind Other, and the runtime's
  messages are its own.

Line format (see golden_format.py):
    re <pattern> <method> <tuple of the arguments> ok <repr>
    match <pattern> <subject> <method> <tuple of the arguments> ok <repr>
the second calls a method of pattern.search(subject), which the pools make sure is a match.
"""

import re

from golden_format import RawText, cpython_outcome, err, require_cpython_311, result_line, write

PATTERNS = [
    "b", "ab", "a|b", r"[;,]\s*", r"([;,])\s*", r"(\d)\s*(?![eE][-+]?\d)([A-Za-z(])", r"\d+",
    "(a)(b)?", r"(?P<x>\w)(?P<y>\d)?", "é+", "[^a-c ]+", r"\bx\w*", "a$", r"\w+\Z", "[]a]+",
    "x{2,3}", "x{,2}y", "(?<=a)b", "(a|ab)(c|bcd)", r"\s+", "[–−-]", "(x)|(y)", ".", "a.c",
    r"(?P<word>[^\W\d]+)(?P<num>\d*)",
]

SUBJECTS = [
    "abc", "a, b;c", "2 x + 3y - 2e5", "a ab abb", "x1y2 z", "éé aé", "xxx xxy xy", "abcd abbcd",
    "a\n", "x–y−z-w", "", "ab\n", "Ωx9 ω", "ab;\tcd ,ef",
]

POSITIONS = [None, 1, -2, 40]
MAXSPLITS = [None, 0, 1, 2]
TEMPLATES = [r"<\g<0>>", "-", r"\1", r"[\2|\1]", r"\g<1>*", r"\g<x>", r"\t\\", r"\q", r"\-", r"\9",
             r"\g<2", "é"]
MATCH_CALLS = [
    ("group", ()), ("group", (1,)), ("group", (0, 2)), ("group", ("x",)), ("group", (3,)),
    ("group", (-1,)), ("groups", ()), ("groups", ("-",)), ("groupdict", ()), ("groupdict", (0,)),
    ("start", ()), ("end", (1,)), ("span", ()), ("span", (2,)), ("start", ("num",)),
]


def outcome(call):
    try:
        return cpython_outcome(call)
    except re.error:
        return err("Other")


def kind_only(result):
    return result if result[0] == "ok" else err(result[1])


def args_with(first, *optional):
    return (first,) + tuple(x for x in optional if x is not None)


def pattern_cases(text, pattern):
    empty = pattern.search("") is not None or any(m.end() == m.start() for s in SUBJECTS
                                                  for m in pattern.finditer(s))
    for subject in SUBJECTS:
        for method in ("match", "search", "fullmatch"):
            for pos in POSITIONS:
                yield method, args_with(subject, pos)
        if empty:
            continue
        for pos in POSITIONS[:2]:
            yield "findall", args_with(subject, pos)
        for maxsplit in MAXSPLITS:
            yield "split", args_with(subject, maxsplit)
        if pattern.search(subject) is None:
            continue
        for template in TEMPLATES:
            if template == r"\g<x>" and "x" not in pattern.groupindex:
                continue
            yield "sub", (template, subject)


def lines():
    for text in PATTERNS:
        pattern = re.compile(text)
        for method, args in pattern_cases(text, pattern):
            result = kind_only(outcome(lambda: getattr(pattern, method)(*args)))
            yield result_line("re", [text, RawText(method), args], result)
        for subject in SUBJECTS:
            found = pattern.search(subject)
            if found is None:
                continue
            for method, args in MATCH_CALLS:
                result = kind_only(outcome(lambda: getattr(found, method)(*args)))
                yield result_line("match", [text, subject, RawText(method), args], result)


if __name__ == "__main__":
    require_cpython_311()
    write("re.txt", list(lines()), "re_golden.py")
