"""What the generators of closed-form answers share: whether the inputs fix an answer's twelve
digits, the rows they write and the loop that writes them.

A row is written only when a relative move of 1e-15 in any one input moves no output by more than
1e-12 of itself: its twelfth digit is then fixed by the inputs as the doubles they are.

Line format, tab-separated:
    <key>  <inputs as JSON>  ok <outputs as JSON>      (the exact values, to 17 digits)
"""

import json

import mpmath
from mpmath import mp, mpf

SHAKE = mpf(10) ** -15  # the relative move of an input
STEADY = mpf(10) ** -12  # the largest relative move of an output that keeps its 12 digits


def relative(a, b):
    return abs(a - b) / abs(b) if b != 0 else abs(a)


def steady(oracle, inputs, outputs):
    """Whether a 1e-15 relative move of any one input leaves every output within 1e-12."""
    for name in inputs:
        for sign in (1, -1):
            moved = dict(inputs)
            moved[name] = mpf(inputs[name]) * (1 + sign * SHAKE)
            again = oracle(**moved)
            if any(relative(again[k], v) > STEADY for k, v in outputs.items()):
                return False
    return True


def ok_line(key, request, outputs):
    shown = {k: float(mpmath.nstr(v, 17, strip_zeros=False)) for k, v in outputs.items()}
    return f"{key}\t{json.dumps(request, separators=(',', ':'))}\tok {json.dumps(shown, separators=(',', ':'))}"


def print_header(script):
    print(f"# Written by tests/oracles/{script} (mpmath {mpmath.__version__}, {mp.dps} digits);"
          " do not edit by hand.")
    print("# key<TAB>inputs<TAB>ok outputs")


def print_random_rows(keys, cases, row_of, random_inputs, rng):
    """`cases` rows per key, each from random inputs whose row_of(key, inputs) is not None."""
    for key in keys:
        written = 0
        while written < cases:
            text = row_of(key, random_inputs(key, rng))
            if text is not None:
                print(text)
                written += 1
